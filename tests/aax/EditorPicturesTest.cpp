// The pictures the run command takes of the plug-in's editor, on a virtual X
// server: the same editor gives the same pixels, however it came to show it.

#include "VelmoraHostFixture.h"

// After the tests' headers: Xlib's names clash with them.
#include "EditorControls.h"
#include "EditorWindow.h"
#include "Eventually.h"
#include "VirtualDisplay.h"
#include "WindowPicture.h"

#include <memory>
#include <optional>
#include <string>

namespace
{
using namespace std::chrono_literals;

constexpr auto patience = 10s;

// The Overview's high-pass block, which nothing repaints as the window opens
// (the pointer starts on the low-pass block), a point of it clear of its
// text, and its fill at rest and under the pointer.
constexpr juce::Point<int> highPassBlock { 425, 401 }, highPassBlockFill { 402, 380 };
const juce::Colour restingFill { 0xFF425568 }, pointedAtFill { 0xFF5F7584 };

// The viewport's back chevron, once a nested diagram is open.
constexpr juce::Point<int> backButton { 35, 308 };

class EditorPictures : public VelmoraHost
{
protected:
    void SetUp() override
    {
        std::string whyNot;
        display = VirtualDisplay ({ "-screen", "0", "1024x768x24" }, whyNot);
        if (display == nullptr)
            GTEST_SKIP() << whyNot;
        instance = Instantiate();
        window.emplace (*display, session->Effect(), *instance, "pictures");
    }

    void TearDown() override
    {
        window.reset();
        instance.reset();
        display.reset();
        VelmoraHost::TearDown();
    }

    bool HighPassBlockShows (juce::Colour fill)
    {
        const auto shows = [&] { return window->Picture().getPixelAt (highPassBlockFill.x, highPassBlockFill.y) == fill; };
        return Eventually (shows, patience);
    }

    std::unique_ptr<X11Display> display;
    std::unique_ptr<HostEffectInstance> instance;
    std::optional<EditorWindow> window;
};
} // namespace

// Pointing at a block that opens a diagram lights it, and pointing away puts
// it back as it was, each time repainting only that block. The editor's
// renderer draws the last column of such a repaint a shade lighter than a
// repaint of more does, so a picture of the window as it was last repainted
// would differ from the one before by that column.
TEST_F (EditorPictures, ShowTheEditorAsItIsWhateverWasRepaintedLast)
{
    window->MoveOff();
    const auto before = window->SettledPicture();

    window->MoveTo (highPassBlock);
    ASSERT_TRUE (HighPassBlockShows (pointedAtFill)) << "the high-pass block did not light up under the pointer";
    window->MoveOff();
    ASSERT_TRUE (HighPassBlockShows (restingFill)) << "the high-pass block did not go back when the pointer left";

    EXPECT_TRUE (SamePixels (window->SettledPicture(), before));
}

// A diagram's blocks show their values for a while after they are written,
// as the window opens, and go back to their names after: a picture of the
// reverb's diagram is the same however long after the window opened it is
// taken.
TEST_F (EditorPictures, ShowTheReverbsDiagramTheSameHoweverLongAfterTheWindowOpened)
{
    EditorControls controls (*window);
    controls.Choose (3, 2); // Dattorro, Hard
    const auto soon = controls.ReverbDiagramPicture();

    // Left alone, its blocks go back to their names.
    Eventually ([&] { return ! SamePixels (window->Picture(), soon); }, patience);
    window->Click (backButton);
    ASSERT_TRUE (HighPassBlockShows (restingFill)) << "the back chevron did not lead back to the Overview";

    EXPECT_TRUE (SamePixels (controls.ReverbDiagramPicture(), soon));
}

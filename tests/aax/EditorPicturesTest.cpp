// The pictures the run command takes of the plug-in's editor, on a virtual X
// server: the same editor gives the same picture to a shade, however it came
// to show it, and a picture of anything else is told apart.

#include "VelmoraHostFixture.h"

// After the tests' headers: Xlib's names clash with them.
#include "EditorControls.h"
#include "EditorWindow.h"
#include "Eventually.h"
#include "PicturesAlike.h"
#include "VirtualDisplay.h"
#include "WindowPicture.h"

#include <algorithm>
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
// repaint of more does, and the diagram's buffer keeps it: no more than a
// shade apart from the picture before.
TEST_F (EditorPictures, ShowTheEditorAsItWasWhateverWasRepaintedLast)
{
    window->MoveOff();
    const auto before = window->SettledPicture();

    window->MoveTo (highPassBlock);
    ASSERT_TRUE (HighPassBlockShows (pointedAtFill)) << "the high-pass block did not light up under the pointer";
    window->MoveOff();
    ASSERT_TRUE (HighPassBlockShows (restingFill)) << "the high-pass block did not go back when the pointer left";

    EXPECT_TRUE (PicturesAlike (window->SettledPicture(), before));
}

// A diagram's blocks show their values for a while after they are written,
// as the window opens, and go back to their names after: a picture of the
// reverb's diagram is alike however long after the window opened it is
// taken, and one of the blocks' names, or of another variant's diagram, is
// told apart from it.
TEST_F (EditorPictures, ShowTheReverbsDiagramAlikeHoweverLongAfterTheWindowOpened)
{
    EditorControls controls (*window);
    controls.Choose (3, 2); // Dattorro, Hard
    const auto soon = controls.ReverbDiagramPicture();

    // Left alone, its blocks go back to their names.
    EXPECT_TRUE (Eventually ([&] { return ! PicturesAlike (window->Picture(), soon); }, patience))
        << "the diagram's blocks showing their names passed for the picture of their values";
    window->Click (backButton);
    ASSERT_TRUE (HighPassBlockShows (restingFill)) << "the back chevron did not lead back to the Overview";

    EXPECT_TRUE (PicturesAlike (controls.ReverbDiagramPicture(), soon));

    window->Click (backButton);
    ASSERT_TRUE (HighPassBlockShows (restingFill)) << "the back chevron did not lead back to the Overview";
    controls.Choose (std::nullopt, 1); // Soft: another damping coefficient in the diagram
    EXPECT_FALSE (PicturesAlike (controls.ReverbDiagramPicture(), soon))
        << "the diagram of soft damping passed for that of hard damping";
}

// What a buffered diagram may change (one column at a block's edge, a step
// lighter) passes; a control a few pixels out of place does not.
TEST_F (EditorPictures, AreToldApartWhenAControlIsOutOfPlace)
{
    window->MoveOff();
    const auto settled = window->SettledPicture();

    auto shaded = settled.createCopy();
    for (int y = highPassBlock.y - 80; y < highPassBlock.y + 80; ++y)
    {
        const auto pixel = shaded.getPixelAt (highPassBlock.x + 40, y);
        const auto lighter = juce::uint8 (std::min (255, pixel.getRed() + 1));
        shaded.setPixelAt (highPassBlock.x + 40, y, juce::Colour::fromRGB (lighter, pixel.getGreen(), pixel.getBlue()));
    }
    EXPECT_TRUE (PicturesAlike (shaded, settled)) << "a column a step lighter";

    // The first variant button, moved 3 pixels to the right.
    const juce::Rectangle<int> button { 290, 230, 90, 40 };
    auto moved = settled.createCopy();
    {
        juce::Graphics g (moved);
        g.drawImageAt (settled.getClippedImage (button), button.getX() + 3, button.getY());
    }
    EXPECT_FALSE (PicturesAlike (moved, settled)) << "a button out of place";
}

// Velmora's editor in a real host window: an X11 window on a virtual X
// server, started for the test. Without one the test is skipped.

#include "Eventually.h"
#include "HostEffectGUI.h"
#include "VelmoraHostFixture.h"
#include "WindowPicture.h"
#include "X11Display.h"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>

namespace
{
int ChildWindowCount (Display* display, Window window)
{
    XSync (display, False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    XQueryTree (display, window, &root, &parent, &children, &count);
    if (children != nullptr)
        XFree (children);
    return int (count);
}

constexpr auto patience = std::chrono::seconds (10);
} // namespace

using VelmoraGUIWindow = VelmoraHost;

TEST_F (VelmoraGUIWindow, TheEditorLivesInTheHostsWindowWhileTheViewIsOpen)
{
    std::unique_ptr<X11Display> server;
    try
    {
        server = std::make_unique<X11Display>();
    }
    catch (const std::runtime_error& error)
    {
        GTEST_SKIP() << error.what();
    }
    auto* display = server->Connection();

    const auto hostWindow = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 850, 644, 0, 0, 0);
    XMapWindow (display, hostWindow);
    XSync (display, False);

    {
        auto instance = Instantiate();
        HostEffectGUI gui (session->Effect(), *instance);
        ASSERT_EQ (gui.InitializeResult(), resultSuccess);

        ASSERT_EQ (gui.OpenView (0, reinterpret_cast<void*> (hostWindow)), resultSuccess);
        ASSERT_EQ (ChildWindowCount (display, hostWindow), 1) << "the editor's window is the host window's child";

        const auto editorWindow = FirstChild (display, hostWindow);
        XWindowAttributes attributes {};
        XGetWindowAttributes (display, editorWindow, &attributes);
        EXPECT_EQ (attributes.width, 850);
        EXPECT_EQ (attributes.height, 644);

        // The editor paints and its timers run although this host runs no
        // message loop of the plug-in's.
        juce::Image before;
        ASSERT_TRUE (Eventually ([&] { return ShowsSomething (before = PictureOf (display, editorWindow)); }, patience))
            << "the editor never painted its window";

        // Settled: the flashes of the labels written as it opened are over.
        ASSERT_TRUE (Eventually ([&]
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (150));
            auto now = PictureOf (display, editorWindow);
            const bool same = SamePixels (now, before);
            before = std::move (now);
            return same;
        }, patience)) << "the editor never stopped repainting";

        // Set from a host thread of its own, as hosts automate. On this
        // thread it would leave the module's thread-local storage behind at
        // unloading, which LeakSanitizer's scan at exit then sometimes trips
        // over once the module has loaded the X libraries.
        const auto time = instance->NormalizedValue ("reverbTimeKnob");
        AAX_Result automated = resultSuccess;
        std::thread ([&] { automated = instance->Automate ("reverbTimeKnob", time < 0.5 ? 0.9 : 0.1); }).join();
        ASSERT_EQ (automated, resultSuccess);
        EXPECT_TRUE (Eventually ([&] { return ! SamePixels (PictureOf (display, editorWindow), before); }, patience))
            << "a value the host set never showed in the editor";

        EXPECT_EQ (gui.CloseView(), resultSuccess);
        EXPECT_EQ (ChildWindowCount (display, hostWindow), 0) << "closing the view takes the editor away";

        EXPECT_EQ (gui.Release(), resultSuccess);
        EXPECT_EQ (instance->Release(), resultSuccess);
    }

    XDestroyWindow (display, hostWindow);
}

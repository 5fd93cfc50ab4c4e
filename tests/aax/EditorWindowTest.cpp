// The host's window for the plug-in's editor, on a virtual X server.

#include "VelmoraHostFixture.h"

// After the tests' headers: Xlib's names clash with them.
#include "EditorWindow.h"
#include "VirtualDisplay.h"

using EditorWindowTest = VelmoraHost;

// Clicks beside the window would land on nothing, and the server keeps no
// picture of what it does not show.
TEST_F (EditorWindowTest, RefusesAScreenTooSmallForThePluginsWindow)
{
    std::string whyNot;
    const auto small = VirtualDisplay (smallScreen, whyNot);
    if (small == nullptr)
        GTEST_SKIP() << whyNot;

    const auto instance = Instantiate();
    try
    {
        const EditorWindow window (*small, session->Effect(), *instance, "too small");
        ADD_FAILURE() << "the window was opened on a screen smaller than itself";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_EQ (std::string (error.what()), "the plug-in's window (850 by 644 pixels) does not lie wholly on the "
                                               "screen of the X display " + small->Name() + " (640 by 480 pixels), so "
                                               "it can be neither clicked nor pictured");
    }
}

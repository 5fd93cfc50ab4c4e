// The host's connection to an X server: what the server refuses, and a
// connection lost, end in the command's own clear errors instead of Xlib's
// exit.

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

#include "VirtualDisplay.h"
#include "WindowPicture.h"

TEST (X11Display, ARequestRefusedOnItsConnectionIsAnErrorNamingIt)
{
    std::string whyNot;
    const auto x11 = VirtualDisplay (smallScreen, whyNot);
    if (x11 == nullptr)
        GTEST_SKIP() << whyNot;
    auto* display = x11->Connection();

    // Larger than the screen: the server keeps no picture of what it cannot show.
    const auto window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 850, 644, 0, 0, 0);
    XMapWindow (display, window);
    ASSERT_NO_THROW (x11->ThrowIfRefused ("opening a window"));

    struct Case { const char* doing; std::function<void()> request; const char* refusal; };
    const Case cases[] = {
        { "taking a picture", [&] { EXPECT_TRUE (PictureOf (display, window).isNull()); },
          "BadMatch (invalid parameter attributes) in X_GetImage" },
        { "showing a window", [&] { XMapWindow (display, XAllocID (display)); },
          "BadWindow (invalid Window parameter) in X_MapWindow" },
    };

    for (const auto& c : cases)
    {
        c.request();
        try
        {
            x11->ThrowIfRefused (c.doing);
            ADD_FAILURE() << c.doing << ": the refusal went unreported";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_EQ (std::string (error.what()),
                       "the X display " + x11->Name() + " refused a request while " + c.doing + ": " + c.refusal);
        }
        EXPECT_NO_THROW (x11->ThrowIfRefused ("asking again")) << c.doing << ": a refusal is reported once";
    }

    // Another connection's refusals, such as the plug-in's own, are its own
    // affair: they neither end the process nor count as this one's.
    Display* const other = XOpenDisplay (x11->Name().c_str());
    ASSERT_NE (other, nullptr);
    XMapWindow (other, XAllocID (other));
    XSync (other, False);
    XCloseDisplay (other);
    EXPECT_NO_THROW (x11->ThrowIfRefused ("another connection was refused"));
}

TEST (X11DisplayDeathTest, ALostConnectionEndsTheProcessSayingSo)
{
    std::string whyNot;
    if (VirtualDisplay ({}, whyNot) == nullptr)
        GTEST_SKIP() << whyNot;

    EXPECT_EXIT (
        {
            X11Display x11;
            close (ConnectionNumber (x11.Connection()));
            XSync (x11.Connection(), False);
        },
        testing::ExitedWithCode (1), "^error: the connection to the X display :[0-9]+ was lost\n$");
}

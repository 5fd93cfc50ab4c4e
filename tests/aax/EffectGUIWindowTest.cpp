// Velmora's editor in a real host window: an X11 window on a virtual X
// server, started for the test. Without one the test is skipped.

#include "HostEffectGUI.h"
#include "VelmoraHostFixture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace
{
// A virtual X server for as long as it lives, with DISPLAY pointing at it.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        // Far from :0, which programs without DISPLAY fall back to.
        for (int attempt = 0; attempt < 5 && name.empty(); ++attempt)
            Start (std::to_string (100 + (getpid() * 7 + attempt * 31) % 800));

        if (name.empty())
            return;

        setenv ("DISPLAY", name.c_str(), 1);
        display = XOpenDisplay (name.c_str());

        // A bare server lacks the atoms a desktop session registers, which
        // toolkits name on every window they make.
        if (display != nullptr)
            for (auto* atom : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_STATE",
                                "WM_CHANGE_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE" })
                XInternAtom (display, atom, False);
    }

    ~VirtualDisplay()
    {
        if (display != nullptr)
            XCloseDisplay (display);

        if (server != 0)
        {
            kill (server, SIGTERM);
            waitpid (server, nullptr, 0);
        }

        unsetenv ("DISPLAY");
    }

    Display* Connection() const { return display; }

private:
    // Starts a server on that display number; `name` stays empty when it
    // does not come up (the number is taken, or there is no server program).
    void Start (const std::string& number)
    {
        int fds[2];
        if (pipe (fds) != 0)
            return;

        const auto fd = std::to_string (fds[1]);
        const auto displayName = ":" + number;
        // -terminate: the server also ends when its last client goes, should
        // this process end before it can stop the server.
        const char* const arguments[] = { "Xvfb", displayName.c_str(), "-displayfd", fd.c_str(), "-nolisten", "tcp",
                                          "-terminate", "-screen", "0", "1024x768x24", nullptr };

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addclose (&actions, fds[0]);
        pid_t child = 0;
        const bool spawned = posix_spawnp (&child, "Xvfb", &actions, nullptr, const_cast<char* const*> (arguments),
                                           environ) == 0;
        posix_spawn_file_actions_destroy (&actions);
        close (fds[1]);

        const auto written = spawned ? ReadDisplayNumber (fds[0]) : std::string();
        close (fds[0]);

        if (written == number)
        {
            server = child;
            name = displayName;
        }
        else if (spawned)
        {
            kill (child, SIGTERM);
            waitpid (child, nullptr, 0);
        }
    }

    // The server writes its number once it accepts connections.
    static std::string ReadDisplayNumber (int fd)
    {
        std::string number;
        pollfd ready { fd, POLLIN, 0 };

        while (poll (&ready, 1, 10000) > 0)
        {
            char c = 0;
            if (read (fd, &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }

        return number;
    }

    pid_t server = 0;
    std::string name;
    Display* display = nullptr;
};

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
// The first child of a window; 0 when it has none.
Window FirstChild (Display* display, Window window)
{
    Window root = 0, parent = 0, *children = nullptr, child = 0;
    unsigned int count = 0;
    XQueryTree (display, window, &root, &parent, &children, &count);
    if (children != nullptr)
    {
        child = count > 0 ? children[0] : 0;
        XFree (children);
    }
    return child;
}

// What the X server shows of a window, as raw image bytes; empty while it is
// not on screen.
std::vector<char> Picture (Display* display, Window window)
{
    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return {};

    auto* image = XGetImage (display, window, 0, 0, unsigned (attributes.width), unsigned (attributes.height),
                             AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};

    std::vector<char> bytes (image->data, image->data + image->bytes_per_line * image->height);
    XDestroyImage (image);
    return bytes;
}

// True when the picture holds more than one colour: something was painted.
bool ShowsSomething (const std::vector<char>& picture)
{
    for (size_t i = 4; i < picture.size(); ++i)
        if (picture[i] != picture[i % 4])
            return true;
    return false;
}

// Asks again every 20 ms until `holds` answers true or the time is up.
bool Eventually (const std::function<bool()>& holds, std::chrono::milliseconds limit = std::chrono::seconds (10))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (! holds())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
    return true;
}
} // namespace

using VelmoraGUIWindow = VelmoraHost;

TEST_F (VelmoraGUIWindow, TheEditorLivesInTheHostsWindowWhileTheViewIsOpen)
{
    const VirtualDisplay server;
    auto* display = server.Connection();
    if (display == nullptr)
        GTEST_SKIP() << "no virtual X server could be started";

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
        std::vector<char> before;
        ASSERT_TRUE (Eventually ([&] { return ShowsSomething (before = Picture (display, editorWindow)); }))
            << "the editor never painted its window";

        // Settled: the flashes of the labels written as it opened are over.
        ASSERT_TRUE (Eventually ([&]
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (150));
            auto now = Picture (display, editorWindow);
            const bool same = now == before;
            before = std::move (now);
            return same;
        })) << "the editor never stopped repainting";

        // Set from a host thread of its own, as hosts automate. On this
        // thread it would leave the module's thread-local storage behind at
        // unloading, which LeakSanitizer's scan at exit then sometimes trips
        // over once the module has loaded the X libraries.
        const auto time = instance->NormalizedValue ("reverbTimeKnob");
        AAX_Result automated = resultSuccess;
        std::thread ([&] { automated = instance->Automate ("reverbTimeKnob", time < 0.5 ? 0.9 : 0.1); }).join();
        ASSERT_EQ (automated, resultSuccess);
        EXPECT_TRUE (Eventually ([&] { return Picture (display, editorWindow) != before; }))
            << "a value the host set never showed in the editor";

        EXPECT_EQ (gui.CloseView(), resultSuccess);
        EXPECT_EQ (ChildWindowCount (display, hostWindow), 0) << "closing the view takes the editor away";

        EXPECT_EQ (gui.Release(), resultSuccess);
        EXPECT_EQ (instance->Release(), resultSuccess);
    }

    XDestroyWindow (display, hostWindow);
}

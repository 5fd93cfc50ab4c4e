#include "X11Display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <utility>

extern char** environ;

namespace
{
// The server writes its number once it accepts connections.
std::string ReadDisplayNumber (int fd)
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

// Xvfb takes a number only while no other server listens on it (binding
// its socket fails otherwise), so runs at once never share a server: a
// taken number costs just another try. Left to choose, Xvfb would take the
// lowest free number, where a user's server that is reachable through its
// socket file alone (one in another container sharing /tmp) would lose that
// file to ours; these lie far above the numbers desktops and remote
// sessions use.
std::string UnusualDisplayNumber()
{
    std::random_device random;
    return std::to_string (std::uniform_int_distribution<int> (1000, 49999) (random));
}

void Stop (pid_t server)
{
    kill (server, SIGTERM);
    waitpid (server, nullptr, 0);
}

// The displays handling errors, the latest first, and the handlers they
// took over. Errors arrive on whichever thread reads the connection.
std::atomic<X11Display*> latest { nullptr };
XErrorHandler formerErrorHandler = nullptr;
XIOErrorHandler formerIOErrorHandler = nullptr;

std::string XText (Display* display, const char* database, int code)
{
    char text[256] = {};
    if (database == nullptr)
        XGetErrorText (display, code, text, sizeof (text));
    else
        XGetErrorDatabaseText (display, database, std::to_string (code).c_str(), "", text, sizeof (text));
    return text;
}
} // namespace

X11Display::X11Display (const std::vector<std::string>& screen)
{
    for (int attempt = 0; attempt < 10 && mServer == 0; ++attempt)
        StartVirtualServer (UnusualDisplayNumber(), screen);

    if (mServer == 0)
        throw std::runtime_error ("no virtual X server (Xvfb) could be started for the plug-in's window");

    mDisplay = XOpenDisplay (mName.c_str());
    if (mDisplay == nullptr)
    {
        StopVirtualServer();
        throw std::runtime_error ("the virtual X server on " + mName + " cannot be opened");
    }

    if (const char* const former = std::getenv ("DISPLAY"))
        mFormerDisplay = former;
    setenv ("DISPLAY", mName.c_str(), 1);

    HandleErrors();
    RegisterDesktopAtoms();
}

X11Display::~X11Display()
{
    // Closing waits for the answers still due, refusals among them.
    XCloseDisplay (mDisplay);
    LeaveErrors();
    StopVirtualServer();

    if (mFormerDisplay)
        setenv ("DISPLAY", mFormerDisplay->c_str(), 1);
    else
        unsetenv ("DISPLAY");
}

void X11Display::ThrowIfRefused (const std::string& doing)
{
    XSync (mDisplay, False);
    if (! mRefused)
        return;

    const auto refused = *std::exchange (mRefused, std::nullopt);
    auto request = XText (mDisplay, "XRequest", refused.request_code);
    if (request.empty())
        request = "request " + std::to_string (refused.request_code);
    throw std::runtime_error ("the X display " + mName + " refused a request while " + doing + ": "
                              + XText (mDisplay, nullptr, refused.error_code) + " in " + request);
}

void X11Display::HandleErrors()
{
    mOlder = latest.load();
    if (mOlder == nullptr)
    {
        formerErrorHandler = XSetErrorHandler (Refused);
        formerIOErrorHandler = XSetIOErrorHandler (ConnectionLost);
    }
    latest = this;
}

// Displays are closed in the reverse order of their opening.
void X11Display::LeaveErrors()
{
    latest = mOlder;
    if (mOlder == nullptr)
    {
        XSetErrorHandler (formerErrorHandler);
        XSetIOErrorHandler (formerIOErrorHandler);
    }
}

int X11Display::Refused (Display* display, XErrorEvent* error)
{
    for (auto* x11 = latest.load(); x11 != nullptr; x11 = x11->mOlder)
        if (x11->mDisplay == display && ! x11->mRefused)
            x11->mRefused = *error;
    return 0;
}

// Xlib ends the process once this returns: the virtual servers are stopped
// and the command's own words said first.
int X11Display::ConnectionLost (Display* display)
{
    std::string name = DisplayString (display);
    for (auto* x11 = latest.load(); x11 != nullptr; x11 = x11->mOlder)
    {
        if (x11->mDisplay == display)
            name = x11->mName;
        if (x11->mServer != 0)
            kill (x11->mServer, SIGTERM);
    }

    const auto message = "error: the connection to the X display " + name + " was lost\n";
    [[maybe_unused]] const auto written = write (STDERR_FILENO, message.data(), message.size());
    _exit (1);
}

// A server without a desktop session lacks the atoms a session registers,
// which toolkits name on every window they make.
void X11Display::RegisterDesktopAtoms()
{
    for (auto* atom : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_STATE",
                        "WM_CHANGE_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE" })
        XInternAtom (mDisplay, atom, False);
    XSync (mDisplay, False);
}

// Starts a server on that display number; false when it does not come up
// (the number is taken, or there is no server program).
bool X11Display::StartVirtualServer (const std::string& number, const std::vector<std::string>& screen)
{
    int fds[2];
    if (pipe (fds) != 0)
        return false;

    const auto fd = std::to_string (fds[1]);
    const auto displayName = ":" + number;
    // -terminate: the server also ends when its last client goes, should
    // this process end before it can stop the server.
    std::vector<const char*> arguments { "Xvfb", displayName.c_str(), "-displayfd", fd.c_str(), "-nolisten", "tcp",
                                         "-terminate" };
    for (const auto& option : screen)
        arguments.push_back (option.c_str());
    arguments.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addclose (&actions, fds[0]);
    // The server's complaints (a taken number, missing fonts) are not ours.
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const bool spawned = posix_spawnp (&child, "Xvfb", &actions, nullptr, const_cast<char* const*> (arguments.data()),
                                       environ) == 0;
    posix_spawn_file_actions_destroy (&actions);
    close (fds[1]);

    const auto written = spawned ? ReadDisplayNumber (fds[0]) : std::string();
    close (fds[0]);

    if (written == number)
    {
        mServer = child;
        mName = displayName;
        return true;
    }

    if (spawned)
        Stop (child);
    return false;
}

void X11Display::StopVirtualServer()
{
    Stop (std::exchange (mServer, 0));
}

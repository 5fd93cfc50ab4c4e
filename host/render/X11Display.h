#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A virtual X server (Xvfb) of the host's own, started for as long as this
// object lives, and a connection to it. The host never opens its windows on
// the user's display: whatever covers them there would take their clicks,
// and runs at once would click into each other's. While it lives, DISPLAY
// points at the server, so that the plug-in's own connection goes there too.
//
// While it lives, X errors do not end the process as Xlib's own handlers do:
// a request the server refuses on this connection is kept for
// ThrowIfRefused, those of other connections (the plug-in's) are ignored as
// a host ignores them, and a lost connection ends the process with a message
// that names the display.
class X11Display
{
public:
    // Throws std::runtime_error when no server could be started. It is
    // started with `screen`, Xvfb's options after the display number.
    explicit X11Display (const std::vector<std::string>& screen = { "-screen", "0", "1024x768x24" });
    ~X11Display();

    X11Display (const X11Display&) = delete;
    X11Display& operator= (const X11Display&) = delete;

    Display* Connection() const { return mDisplay; }
    const std::string& Name() const { return mName; }

    // Waits for the server to answer every request made so far, then throws
    // std::runtime_error when it refused one since the last call, naming the
    // request, the error, and what was being done (such as "taking a
    // picture of the plug-in's window").
    void ThrowIfRefused (const std::string& doing);

private:
    void RegisterDesktopAtoms();
    bool StartVirtualServer (const std::string& number, const std::vector<std::string>& screen);
    void StopVirtualServer();
    void HandleErrors();
    void LeaveErrors();

    static int Refused (Display*, XErrorEvent*);
    static int ConnectionLost (Display*);

    std::optional<XErrorEvent> mRefused; // the first refusal since the last check
    X11Display* mOlder = nullptr;        // handling errors before this one did

    pid_t mServer = 0;
    std::string mName;
    std::optional<std::string> mFormerDisplay; // DISPLAY before this server took it
    Display* mDisplay = nullptr;
};

#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <sys/types.h>

// A connection to an X server for the host's windows: the user's display
// when DISPLAY names one, otherwise a virtual X server (Xvfb) started for as
// long as this object lives. While a virtual server runs, DISPLAY points at
// it, so that the plug-in's own connection goes there too.
class X11Display
{
public:
    enum class Server
    {
        usersOrVirtual, // the user's display, a virtual one without DISPLAY
        virtualOnly     // always a virtual display of our own
    };

    // Throws std::runtime_error saying why no server could be reached.
    explicit X11Display (Server = Server::usersOrVirtual);
    ~X11Display();

    X11Display (const X11Display&) = delete;
    X11Display& operator= (const X11Display&) = delete;

    Display* Connection() const { return mDisplay; }
    const std::string& Name() const { return mName; }
    bool IsVirtual() const { return mServer != 0; }

private:
    void RegisterDesktopAtoms();
    bool StartVirtualServer (const std::string& number);
    void StopVirtualServer();

    pid_t mServer = 0;
    std::string mName;
    std::optional<std::string> mFormerDisplay; // DISPLAY before a virtual server took it
    Display* mDisplay = nullptr;
};

#pragma once

// An X server's screen watched for what other programs do to it: the
// windows they open on it and where they leave its pointer.

#include <X11/Xlib.h>

#include <stdexcept>
#include <string>

class DisplayWatch
{
public:
    // Connects to the server and puts its pointer at `pointerX`,
    // `pointerY`, where a window opened at the screen's corner would take
    // clicks.
    DisplayWatch (const std::string& name, int pointerX = 300, int pointerY = 400)
        : mDisplay (XOpenDisplay (name.c_str())),
          mPointerX (pointerX),
          mPointerY (pointerY)
    {
        if (mDisplay == nullptr)
            throw std::runtime_error ("the X display " + name + " cannot be opened");
        XSelectInput (mDisplay, DefaultRootWindow (mDisplay), SubstructureNotifyMask);
        XWarpPointer (mDisplay, None, DefaultRootWindow (mDisplay), 0, 0, 0, 0, pointerX, pointerY);
        XSync (mDisplay, False);
    }

    ~DisplayWatch() { XCloseDisplay (mDisplay); }

    DisplayWatch (const DisplayWatch&) = delete;
    DisplayWatch& operator= (const DisplayWatch&) = delete;

    // What was done to the screen since the watch began; empty when
    // nothing was.
    std::string Changes()
    {
        XSync (mDisplay, False);
        int windowsOpened = 0;
        XEvent event;
        while (XCheckTypedEvent (mDisplay, CreateNotify, &event))
            ++windowsOpened;

        std::string changes;
        if (windowsOpened > 0)
            changes += std::to_string (windowsOpened) + " windows were opened on it; ";

        Window root = 0, child = 0;
        int x = 0, y = 0, windowX = 0, windowY = 0;
        unsigned int buttons = 0;
        XQueryPointer (mDisplay, DefaultRootWindow (mDisplay), &root, &child, &x, &y, &windowX, &windowY, &buttons);
        if (x != mPointerX || y != mPointerY)
            changes += "its pointer was moved from (" + std::to_string (mPointerX) + ", " + std::to_string (mPointerY)
                       + ") to (" + std::to_string (x) + ", " + std::to_string (y) + "); ";
        return changes;
    }

private:
    Display* const mDisplay;
    const int mPointerX, mPointerY;
};

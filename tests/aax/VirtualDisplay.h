#pragma once

#include "X11Display.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A virtual X server of the test's own with the given Xvfb screen options,
// DISPLAY pointing at it while it lives; none, with `whyNot` said, where
// none can be started.
inline std::unique_ptr<X11Display> VirtualDisplay (const std::vector<std::string>& screen, std::string& whyNot)
{
    try
    {
        return std::make_unique<X11Display> (screen);
    }
    catch (const std::runtime_error& error)
    {
        whyNot = error.what();
        return nullptr;
    }
}

// A screen smaller than Velmora's editor, on a server that, like a display
// without a compositor, keeps nothing of a window that it does not show.
inline const std::vector<std::string> smallScreen { "-screen", "0", "640x480x24", "-bs", "-extension", "Composite" };

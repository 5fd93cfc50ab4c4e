// The signals that would end the process held while an object of this class
// lives, such as while the outputs are put in place: one that comes
// meanwhile (Ctrl-C, a kill) ends the process once the object goes, as it
// would have ended it before. Gone because of an exception, the object
// leaves them held until the process exits, so that the error is told
// first. SIGKILL cannot be held.

#pragma once

#include "EndingSignals.h"

#include <exception>

class SignalsHeld
{
public:
    SignalsHeld() { EndingSignals::Hold(); }
    ~SignalsHeld()
    {
        if (std::uncaught_exceptions() == mExceptions)
            EndingSignals::Release();
    }

    SignalsHeld (const SignalsHeld&) = delete;
    SignalsHeld& operator= (const SignalsHeld&) = delete;

private:
    const int mExceptions = std::uncaught_exceptions();
};

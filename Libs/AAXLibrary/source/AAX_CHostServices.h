#pragma once

#include "AAX_Result.h"
#include "AAX_Types.h"
#include "IACFUnknown.h"

// The process-wide access to the host's assertion and trace log, set up at
// start-up and taken down at shut-down.
class AAX_CHostServices
{
public:
    AAX_CHostServices() = delete;

    // A host makes the services if there are none (a second start-up keeps
    // the first); null takes them down.
    static void Set (IACFUnknown* hostUnknown);

    // Formats at most 511 characters and hands them to the host's trace.
    // Without host services nothing is formatted and the result is 0.
    static AAX_Result Trace (AAX_ETracePriorityHost priority, const char* format, ...)
        __attribute__ ((format (printf, 2, 3)));
};

#pragma once

#include "AAX_Result.h"

// The host's assertion and trace log as the plug-in sees it.
class AAX_IHostServices
{
public:
    virtual ~AAX_IHostServices() = default;

    virtual AAX_Result Assert (const char* file, int32_t line, const char* note) = 0;
    virtual AAX_Result Trace (int32_t priority, const char* message) = 0;
    virtual AAX_Result StackTrace (int32_t tracePriority, int32_t stackTracePriority, const char* message) = 0;
};

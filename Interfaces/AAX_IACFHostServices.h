/*
 * Declares the host's logging services. Assert reports a source file, line and note. Trace sends
 * prioritized messages. Version 2 adds a trace that also carries a stack trace at its own
 * priority.
 */
#pragma once

#include "AAX_Result.h"
#include "IACFUnknown.h"

// The host's assertion and trace log.
class AAX_IACFHostServices : public IACFUnknown
{
public:
    virtual AAX_Result Assert (const char* file, int32_t line, const char* note) = 0;
    virtual AAX_Result Trace (int32_t priority, const char* message) = 0;

protected:
    // The destructor is protected, so the object is released through IACFUnknown, never deleted
    // through this pointer.
    ~AAX_IACFHostServices() = default;
};

// Reached only through IID_IAAXHostServicesV2, because StackTrace comes after the first version's
// slots.
class AAX_IACFHostServices_V2 : public AAX_IACFHostServices
{
public:
    // The message and the stack each get their own priority.
    virtual AAX_Result StackTrace (int32_t tracePriority, int32_t stackTracePriority, const char* message) = 0;

protected:
    ~AAX_IACFHostServices_V2() = default;
};

// The component ID names the services object for the host's factory. The two interface IDs select
// its versions.
inline constexpr _acfUID AAXCompID_HostServices { 0x88882C2D, 0xEBBC, 0x42EF, { 0xC0, 0xAB, 0x89, 0x81, 0xB0, 0xBD, 0x0C, 0xCA } };
inline constexpr _acfUID IID_IAAXHostServicesV1 { 0x96D42C2D, 0xEBBC, 0x41EF, { 0xB0, 0xAB, 0x99, 0x91, 0xA0, 0xED, 0x0C, 0xCA } };
inline constexpr _acfUID IID_IAAXHostServicesV2 { 0xA207EE9E, 0xB442, 0x11E4, { 0xA7, 0x1E, 0x12, 0xE3, 0xF5, 0x12, 0xA3, 0x38 } };

/*
 * Logs every assert, trace and stack-trace call. Trace alone also keeps its text, in a list
 * guarded by a lock that Traces copies out.
 */
#include "HostServices.h"

HostServices::HostServices (int version)
    : HostObject (HostInterfaceVersions (version, { IID_IAAXHostServicesV1, IID_IAAXHostServicesV2 }))
{
}

AAX_Result HostServices::Assert (const char* file, int32_t line, const char* note)
{
    Calls().Record ("Assert", file, line, note);
    return resultSuccess;
}

AAX_Result HostServices::Trace (int32_t priority, const char* message)
{
    Calls().Record ("Trace", priority, message);

    const std::lock_guard<std::mutex> hold (mLock);
    // A null message is kept as empty text, so each Trace call adds exactly one entry.
    mTraces.emplace_back (message != nullptr ? message : "");
    return resultSuccess;
}

AAX_Result HostServices::StackTrace (int32_t tracePriority, int32_t stackTracePriority, const char* message)
{
    Calls().Record ("StackTrace", tracePriority, stackTracePriority, message);
    return resultSuccess;
}

std::vector<std::string> HostServices::Traces() const
{
    const std::lock_guard<std::mutex> hold (mLock);
    // The copy is taken while the lock is held.
    return mTraces;
}

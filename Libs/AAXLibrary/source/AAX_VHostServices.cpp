/*
 * Wraps the host's assertion and trace services behind AAX_IHostServices. The constructor obtains
 * both interface versions once, through the host's component factory. Each call forwards to the
 * pointer it needs, or returns an error code when that pointer is empty.
 */
#include "AAX_VHostServices.h"

AAX_VHostServices::AAX_VHostServices (IACFUnknown* hostUnknown)
{
    if (hostUnknown == nullptr)
        return;

    ACFPtr<IACFComponentFactory> factory;
    // A failed query or an empty factory leaves both pointers empty, so every later call returns
    // its error code.
    if (factory.QueryFrom (*hostUnknown, IID_IACFComponentFactory) != resultSuccess || ! factory)
        return;

    mIHostServices.CreateFrom (*factory, AAXCompID_HostServices, IID_IAAXHostServicesV1);
    mIHostServicesV2.CreateFrom (*factory, AAXCompID_HostServices, IID_IAAXHostServicesV2);
}

AAX_VHostServices::~AAX_VHostServices() = default;

AAX_Result AAX_VHostServices::Assert (const char* file, int32_t line, const char* note)
{
    if (! mIHostServices)
        return resultNullObject;
    return mIHostServices->Assert (file, line, note);
}

AAX_Result AAX_VHostServices::Trace (int32_t priority, const char* message)
{
    if (! mIHostServices)
        return resultNullObject;
    return mIHostServices->Trace (priority, message);
}

AAX_Result AAX_VHostServices::StackTrace (int32_t tracePriority, int32_t stackTracePriority, const char* message)
{
    if (! mIHostServicesV2)
        return resultUnsupported;
    return mIHostServicesV2->StackTrace (tracePriority, stackTracePriority, message);
}

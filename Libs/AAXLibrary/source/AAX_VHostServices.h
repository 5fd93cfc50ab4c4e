#pragma once

#include "AAX_IACFHostServices.h"
#include "AAX_IHostServices.h"
#include "ACFPtr.h"

// The host's assertion and trace log, made through the host's component
// factory. Operations of version 1 answer resultNullObject when the host lacks
// it, StackTrace resultUnsupported without version 2.
class AAX_VHostServices : public AAX_IHostServices
{
public:
    explicit AAX_VHostServices (IACFUnknown* hostUnknown);
    ~AAX_VHostServices() override;

    AAX_Result Assert (const char* file, int32_t line, const char* note) override;
    AAX_Result Trace (int32_t priority, const char* message) override;
    AAX_Result StackTrace (int32_t tracePriority, int32_t stackTracePriority, const char* message) override;

private:
    // Released from the newest version to the oldest.
    ACFPtr<AAX_IACFHostServices> mIHostServices;
    ACFPtr<AAX_IACFHostServices_V2> mIHostServicesV2;
};

#pragma once

#include "AAX_IACFHostServices.h"
#include "HostObject.h"

#include <string>
#include <vector>

// The host's assertion and trace log: it keeps every message it is given.
class HostServices final : public HostObject<AAX_IACFHostServices_V2>
{
public:
    explicit HostServices (int version = 2);

    AAX_Result Assert (const char* file, int32_t line, const char* note) override;
    AAX_Result Trace (int32_t priority, const char* message) override;
    AAX_Result StackTrace (int32_t tracePriority, int32_t stackTracePriority, const char* message) override;

    // The texts handed to Trace, in order.
    std::vector<std::string> Traces() const;

private:
    mutable std::mutex mLock;
    std::vector<std::string> mTraces;
};

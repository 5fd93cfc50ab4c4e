#pragma once

#include "AAX_IACFAutomationDelegate.h"
#include "HostObject.h"

#include <mutex>
#include <set>
#include <string>

class AAX_IACFEffectParameters;

// The host's side of parameter automation: it records the traffic and keeps
// which parameters are registered and touched. Once it serves an instance it
// answers each set-value request as a host does, by updating the instance's
// parameter to the requested value.
class HostAutomationDelegate final : public HostObject<AAX_IACFAutomationDelegate>
{
public:
    HostAutomationDelegate();

    // The instance whose requests are answered; null answers none. Not owned.
    void AnswerRequestsOf (AAX_IACFEffectParameters* instance);

    AAX_Result RegisterParameter (AAX_CParamID parameterID) override;
    AAX_Result UnregisterParameter (AAX_CParamID parameterID) override;
    AAX_Result PostSetValueRequest (AAX_CParamID parameterID, double normalizedValue) override;
    AAX_Result PostCurrentValue (AAX_CParamID parameterID, double normalizedValue) override;
    AAX_Result PostTouchRequest (AAX_CParamID parameterID) override;
    AAX_Result PostReleaseRequest (AAX_CParamID parameterID) override;
    AAX_Result GetTouchState (AAX_CParamID parameterID, AAX_CBoolean* touched) override;

    std::set<std::string> RegisteredParameters() const;

private:
    mutable std::mutex mLock;
    std::set<std::string> mRegistered;
    std::set<std::string> mTouched;
    AAX_IACFEffectParameters* mInstance = nullptr;
};

#pragma once

#include "AAX_Result.h"
#include "AAX_Types.h"
#include "IACFUnknown.h"

// The host's side of parameter automation: registration, and the value
// traffic of touch, set-value request, current value and release.
class AAX_IACFAutomationDelegate : public IACFUnknown
{
public:
    virtual AAX_Result RegisterParameter (AAX_CParamID parameterID) = 0;
    virtual AAX_Result UnregisterParameter (AAX_CParamID parameterID) = 0;
    virtual AAX_Result PostSetValueRequest (AAX_CParamID parameterID, double normalizedValue) = 0;
    virtual AAX_Result PostCurrentValue (AAX_CParamID parameterID, double normalizedValue) = 0;
    virtual AAX_Result PostTouchRequest (AAX_CParamID parameterID) = 0;
    virtual AAX_Result PostReleaseRequest (AAX_CParamID parameterID) = 0;
    virtual AAX_Result GetTouchState (AAX_CParamID parameterID, AAX_CBoolean* touched) = 0;

protected:
    ~AAX_IACFAutomationDelegate() = default;
};

inline constexpr _acfUID IID_IAAXAutomationDelegateV1 { 0x9D5E3D3D, 0x42DC, 0x5EFA, { 0x22, 0x17, 0xEE, 0xE2, 0xE8, 0xE5, 0x3E, 0x2E } };

#include "HostAutomationDelegate.h"

#include "HostAnswer.h"

HostAutomationDelegate::HostAutomationDelegate()
    : HostObject ({ IID_IAAXAutomationDelegateV1 })
{
}

AAX_Result HostAutomationDelegate::RegisterParameter (AAX_CParamID parameterID)
{
    Calls().Record ("RegisterParameter", parameterID);

    if (parameterID == nullptr)
        return resultBadArgument;

    const std::lock_guard<std::mutex> hold (mLock);
    mRegistered.insert (parameterID);
    return resultSuccess;
}

AAX_Result HostAutomationDelegate::UnregisterParameter (AAX_CParamID parameterID)
{
    Calls().Record ("UnregisterParameter", parameterID);

    if (parameterID == nullptr)
        return resultBadArgument;

    const std::lock_guard<std::mutex> hold (mLock);
    mRegistered.erase (parameterID);
    mTouched.erase (parameterID);
    return resultSuccess;
}

AAX_Result HostAutomationDelegate::PostSetValueRequest (AAX_CParamID parameterID, double normalizedValue)
{
    Calls().Record ("PostSetValueRequest", parameterID, normalizedValue);
    return resultSuccess;
}

AAX_Result HostAutomationDelegate::PostCurrentValue (AAX_CParamID parameterID, double normalizedValue)
{
    Calls().Record ("PostCurrentValue", parameterID, normalizedValue);
    return resultSuccess;
}

AAX_Result HostAutomationDelegate::PostTouchRequest (AAX_CParamID parameterID)
{
    Calls().Record ("PostTouchRequest", parameterID);

    if (parameterID == nullptr)
        return resultBadArgument;

    const std::lock_guard<std::mutex> hold (mLock);
    mTouched.insert (parameterID);
    return resultSuccess;
}

AAX_Result HostAutomationDelegate::PostReleaseRequest (AAX_CParamID parameterID)
{
    Calls().Record ("PostReleaseRequest", parameterID);

    if (parameterID == nullptr)
        return resultBadArgument;

    const std::lock_guard<std::mutex> hold (mLock);
    mTouched.erase (parameterID);
    return resultSuccess;
}

AAX_Result HostAutomationDelegate::GetTouchState (AAX_CParamID parameterID, AAX_CBoolean* touched)
{
    Calls().Record ("GetTouchState", parameterID);

    if (parameterID == nullptr)
        return resultBadArgument;

    const std::lock_guard<std::mutex> hold (mLock);
    return HostAnswer (touched, mTouched.count (parameterID) > 0 ? 1 : 0);
}

std::set<std::string> HostAutomationDelegate::RegisteredParameters() const
{
    const std::lock_guard<std::mutex> hold (mLock);
    return mRegistered;
}

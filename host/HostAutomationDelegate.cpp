/*
 * Plays the host's part in parameter automation. Every call is first recorded in the call log,
 * even one then refused for a null id. The registered and touched ids are kept as string sets
 * under one mutex; copying the ids collapses duplicates, and the plug-in's strings need not
 * outlive the call. Set-value requests go to the instance named by AnswerRequestsOf; with none,
 * they only succeed.
 */
#include "HostAutomationDelegate.h"

#include "AAX_IACFEffectParameters.h"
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
    // Registering an id twice leaves one entry.
    mRegistered.insert (parameterID);
    return resultSuccess;
}

AAX_Result HostAutomationDelegate::UnregisterParameter (AAX_CParamID parameterID)
{
    Calls().Record ("UnregisterParameter", parameterID);

    if (parameterID == nullptr)
        return resultBadArgument;

    const std::lock_guard<std::mutex> hold (mLock);
    // Unregistering also drops a touch still held on that id, so a later GetTouchState answers 0.
    mRegistered.erase (parameterID);
    mTouched.erase (parameterID);
    return resultSuccess;
}

void HostAutomationDelegate::AnswerRequestsOf (AAX_IACFEffectParameters* instance)
{
    const std::lock_guard<std::mutex> hold (mLock);
    // Only the pointer is stored; the caller keeps the instance alive while it may receive
    // requests.
    mInstance = instance;
}

AAX_Result HostAutomationDelegate::PostSetValueRequest (AAX_CParamID parameterID, double normalizedValue)
{
    Calls().Record ("PostSetValueRequest", parameterID, normalizedValue);

    AAX_IACFEffectParameters* instance = nullptr;
    {
        const std::lock_guard<std::mutex> hold (mLock);
        instance = mInstance;
    }

    // Answered at once, outside the lock: the instance calls back in.
    if (instance != nullptr && parameterID != nullptr)
        return instance->UpdateParameterNormalizedValue (parameterID, normalizedValue, AAX_eUpdateSource_Parameter);

    // With no instance or a null id, the request is logged and accepted without changing anything.
    return resultSuccess;
}

AAX_Result HostAutomationDelegate::PostCurrentValue (AAX_CParamID parameterID, double normalizedValue)
{
    Calls().Record ("PostCurrentValue", parameterID, normalizedValue);
    // Only recorded; the value itself is not kept.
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
    // Releasing an id that was never touched is not an error.
    mTouched.erase (parameterID);
    return resultSuccess;
}

AAX_Result HostAutomationDelegate::GetTouchState (AAX_CParamID parameterID, AAX_CBoolean* touched)
{
    Calls().Record ("GetTouchState", parameterID);

    if (parameterID == nullptr)
        return resultBadArgument;

    const std::lock_guard<std::mutex> hold (mLock);
    // Touched ids answer 1 and all others 0; HostAnswer refuses a null output with
    // resultBadArgument.
    return HostAnswer (touched, mTouched.count (parameterID) > 0 ? 1 : 0);
}

std::set<std::string> HostAutomationDelegate::RegisteredParameters() const
{
    const std::lock_guard<std::mutex> hold (mLock);
    // A copy taken under the lock, so the caller can read it while the plug-in keeps registering.
    return mRegistered;
}

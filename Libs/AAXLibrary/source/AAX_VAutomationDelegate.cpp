/*
 * Forwards an effect instance's automation calls to the host's automation delegate, which is
 * queried from the host object once at construction. Each method checks for that interface first.
 * Without it, the method answers resultNullObject, and GetTouchState also zeroes the touched flag
 * so that the caller never reads an unwritten value.
 */
#include "AAX_VAutomationDelegate.h"

#include "AAX_MissingInterface.h"

AAX_VAutomationDelegate::AAX_VAutomationDelegate (IACFUnknown* hostUnknown)
{
    // A null host object leaves the delegate empty, so every later call takes the resultNullObject
    // path instead of dereferencing it.
    if (hostUnknown != nullptr)
        mIAutomationDelegate.QueryFrom (*hostUnknown, IID_IAAXAutomationDelegateV1);
}

AAX_VAutomationDelegate::~AAX_VAutomationDelegate() = default;

AAX_Result AAX_VAutomationDelegate::RegisterParameter (AAX_CParamID parameterID)
{
    if (! mIAutomationDelegate)
        return resultNullObject;
    return mIAutomationDelegate->RegisterParameter (parameterID);
}

AAX_Result AAX_VAutomationDelegate::UnregisterParameter (AAX_CParamID parameterID)
{
    if (! mIAutomationDelegate)
        return resultNullObject;
    return mIAutomationDelegate->UnregisterParameter (parameterID);
}

AAX_Result AAX_VAutomationDelegate::PostSetValueRequest (AAX_CParamID parameterID, double normalizedValue) const
{
    if (! mIAutomationDelegate)
        return resultNullObject;
    return mIAutomationDelegate->PostSetValueRequest (parameterID, normalizedValue);
}

AAX_Result AAX_VAutomationDelegate::PostCurrentValue (AAX_CParamID parameterID, double normalizedValue) const
{
    if (! mIAutomationDelegate)
        return resultNullObject;
    return mIAutomationDelegate->PostCurrentValue (parameterID, normalizedValue);
}

AAX_Result AAX_VAutomationDelegate::PostTouchRequest (AAX_CParamID parameterID)
{
    if (! mIAutomationDelegate)
        return resultNullObject;
    return mIAutomationDelegate->PostTouchRequest (parameterID);
}

AAX_Result AAX_VAutomationDelegate::PostReleaseRequest (AAX_CParamID parameterID)
{
    if (! mIAutomationDelegate)
        return resultNullObject;
    return mIAutomationDelegate->PostReleaseRequest (parameterID);
}

AAX_Result AAX_VAutomationDelegate::GetTouchState (AAX_CParamID parameterID, AAX_CBoolean* touched)
{
    // AAX_AnswerMissingInterface sets *touched to its zero value when the pointer is not null,
    // then answers resultNullObject.
    if (! mIAutomationDelegate)
        return AAX_AnswerMissingInterface (resultNullObject, touched);
    return mIAutomationDelegate->GetTouchState (parameterID, touched);
}

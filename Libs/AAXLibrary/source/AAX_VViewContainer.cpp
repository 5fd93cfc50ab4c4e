/*
 * Forwards editor-window calls to the host's view container, queried in both versions straight
 * from the host's unknown. Fallbacks differ by call. Type and pointer return 0 and null, resizing
 * reports success, and the modifier and mouse calls answer resultUnsupported.
 */
#include "AAX_VViewContainer.h"

#include "AAX_MissingInterface.h"

AAX_VViewContainer::AAX_VViewContainer (IACFUnknown* hostUnknown)
{
    if (hostUnknown == nullptr)
        return;

    mIViewContainer.QueryFrom (*hostUnknown, IID_IAAXViewContainerV1);
    mIViewContainerV2.QueryFrom (*hostUnknown, IID_IAAXViewContainerV2);
}

AAX_VViewContainer::~AAX_VViewContainer() = default;

int32_t AAX_VViewContainer::GetType()
{
    if (! mIViewContainer)
        return 0;
    return mIViewContainer->GetType();
}

void* AAX_VViewContainer::GetPtr()
{
    if (! mIViewContainer)
        return nullptr;
    return mIViewContainer->GetPtr();
}

AAX_Result AAX_VViewContainer::GetModifiers (uint32_t* modifiers)
{
    // Here the missing interface is answered with resultUnsupported, and the modifiers pointer
    // goes to AAX_AnswerMissingInterface with it.
    if (! mIViewContainer)
        return AAX_AnswerMissingInterface (resultUnsupported, modifiers);
    return mIViewContainer->GetModifiers (modifiers);
}

AAX_Result AAX_VViewContainer::SetViewSize (AAX_Point& size)
{
    // Without a host this returns success, and size is left unchanged, so a caller that checks the
    // result sees the resize as accepted.
    if (! mIViewContainer)
        return resultSuccess;
    return mIViewContainer->SetViewSize (size);
}

AAX_Result AAX_VViewContainer::HandleParameterMouseDown (AAX_CParamID parameterID, uint32_t modifiers)
{
    // Single-parameter gestures need only version 1.
    if (! mIViewContainer)
        return resultUnsupported;
    return mIViewContainer->HandleParameterMouseDown (parameterID, modifiers);
}

AAX_Result AAX_VViewContainer::HandleParameterMouseDrag (AAX_CParamID parameterID, uint32_t modifiers)
{
    if (! mIViewContainer)
        return resultUnsupported;
    return mIViewContainer->HandleParameterMouseDrag (parameterID, modifiers);
}

AAX_Result AAX_VViewContainer::HandleParameterMouseUp (AAX_CParamID parameterID, uint32_t modifiers)
{
    if (! mIViewContainer)
        return resultUnsupported;
    return mIViewContainer->HandleParameterMouseUp (parameterID, modifiers);
}

AAX_Result AAX_VViewContainer::HandleMultipleParametersMouseDown (const AAX_CParamID* parameterIDs, uint32_t count, uint32_t modifiers)
{
    // Multi-parameter gestures need only version 2, so a host may support either gesture set
    // without the other.
    if (! mIViewContainerV2)
        return resultUnsupported;
    return mIViewContainerV2->HandleMultipleParametersMouseDown (parameterIDs, count, modifiers);
}

AAX_Result AAX_VViewContainer::HandleMultipleParametersMouseDrag (const AAX_CParamID* parameterIDs, uint32_t count, uint32_t modifiers)
{
    if (! mIViewContainerV2)
        return resultUnsupported;
    return mIViewContainerV2->HandleMultipleParametersMouseDrag (parameterIDs, count, modifiers);
}

AAX_Result AAX_VViewContainer::HandleMultipleParametersMouseUp (const AAX_CParamID* parameterIDs, uint32_t count, uint32_t modifiers)
{
    if (! mIViewContainerV2)
        return resultUnsupported;
    return mIViewContainerV2->HandleMultipleParametersMouseUp (parameterIDs, count, modifiers);
}

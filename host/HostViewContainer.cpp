/*
 * Gives the plug-in's editor a view container whose type and native view are fixed at construction
 * and handed back unchanged. SetViewSize keeps the last size asked for, which ViewSize reads. The
 * mouse handlers only log their arguments, so each of them answers resultSuccess, and no modifier
 * keys are ever reported.
 */
#include "HostViewContainer.h"

#include "HostAnswer.h"

HostViewContainer::HostViewContainer (int version, int32_t type, void* nativeView)
    : HostObject (HostInterfaceVersions (version, { IID_IAAXViewContainerV1, IID_IAAXViewContainerV2 })),
      mType (type),
      mNativeView (nativeView)
{
}

int32_t HostViewContainer::GetType()
{
    Calls().Record ("GetType");
    // Whatever type the host passed at construction comes back unchecked, 0 by default.
    return mType;
}

void* HostViewContainer::GetPtr()
{
    Calls().Record ("GetPtr");
    return mNativeView;
}

AAX_Result HostViewContainer::GetModifiers (uint32_t* modifiers)
{
    Calls().Record ("GetModifiers");
    return HostAnswer (modifiers, 0);
}

AAX_Result HostViewContainer::SetViewSize (AAX_Point& size)
{
    Calls().Record ("SetViewSize", size.x, size.y);
    // The size is stored as given, without checks, and the newest call wins.
    mViewSize = size;
    return resultSuccess;
}

AAX_Result HostViewContainer::HandleParameterMouseDown (AAX_CParamID parameterID, uint32_t modifiers)
{
    Calls().Record ("HandleParameterMouseDown", parameterID, modifiers);
    return resultSuccess;
}

AAX_Result HostViewContainer::HandleParameterMouseDrag (AAX_CParamID parameterID, uint32_t modifiers)
{
    Calls().Record ("HandleParameterMouseDrag", parameterID, modifiers);
    return resultSuccess;
}

AAX_Result HostViewContainer::HandleParameterMouseUp (AAX_CParamID parameterID, uint32_t modifiers)
{
    Calls().Record ("HandleParameterMouseUp", parameterID, modifiers);
    return resultSuccess;
}

AAX_Result HostViewContainer::HandleMultipleParametersMouseDown (const AAX_CParamID* parameterIDs, uint32_t count,
                                                                 uint32_t modifiers)
{
    // Only the array's address is logged, so the IDs are never read, whatever the count.
    Calls().Record ("HandleMultipleParametersMouseDown", static_cast<const void*> (parameterIDs), count, modifiers);
    return resultSuccess;
}

AAX_Result HostViewContainer::HandleMultipleParametersMouseDrag (const AAX_CParamID* parameterIDs, uint32_t count,
                                                                 uint32_t modifiers)
{
    Calls().Record ("HandleMultipleParametersMouseDrag", static_cast<const void*> (parameterIDs), count, modifiers);
    return resultSuccess;
}

AAX_Result HostViewContainer::HandleMultipleParametersMouseUp (const AAX_CParamID* parameterIDs, uint32_t count,
                                                               uint32_t modifiers)
{
    Calls().Record ("HandleMultipleParametersMouseUp", static_cast<const void*> (parameterIDs), count, modifiers);
    return resultSuccess;
}

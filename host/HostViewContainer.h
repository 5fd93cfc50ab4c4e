/*
 * Declares the view container the host gives the plug-in's editor, with an accessor for the size
 * the editor last requested.
 */
#pragma once

#include "AAX_IACFViewContainer.h"
#include "HostObject.h"

// The host window that holds the plug-in's editor. The native view it hands
// out is whatever the host placed in it.
class HostViewContainer final : public HostObject<AAX_IACFViewContainer_V2>
{
public:
    // With the defaults, version 2 offers both V1 and V2 identifiers, the type is 0 and there is
    // no native view, so GetPtr answers null.
    HostViewContainer (int version = 2, int32_t type = 0, void* nativeView = nullptr);

    int32_t GetType() override;
    void* GetPtr() override;
    AAX_Result GetModifiers (uint32_t* modifiers) override;
    AAX_Result SetViewSize (AAX_Point& size) override;
    AAX_Result HandleParameterMouseDown (AAX_CParamID parameterID, uint32_t modifiers) override;
    AAX_Result HandleParameterMouseDrag (AAX_CParamID parameterID, uint32_t modifiers) override;
    AAX_Result HandleParameterMouseUp (AAX_CParamID parameterID, uint32_t modifiers) override;
    AAX_Result HandleMultipleParametersMouseDown (const AAX_CParamID* parameterIDs, uint32_t count,
                                                  uint32_t modifiers) override;
    AAX_Result HandleMultipleParametersMouseDrag (const AAX_CParamID* parameterIDs, uint32_t count,
                                                  uint32_t modifiers) override;
    AAX_Result HandleMultipleParametersMouseUp (const AAX_CParamID* parameterIDs, uint32_t count,
                                                uint32_t modifiers) override;

    AAX_Point ViewSize() const { return mViewSize; }

private:
    // Set once by the constructor and only read afterwards.
    const int32_t mType;
    // The pointer is held but not owned: the container never frees it.
    void* const mNativeView;
    // Zero until the editor calls SetViewSize.
    AAX_Point mViewSize {};
};

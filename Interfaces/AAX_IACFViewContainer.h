/*
 * Declares the host window that holds the plug-in's editor. The editor reads the native view's
 * type and pointer and the modifier keys. It asks the host to resize the view. It forwards mouse
 * down, drag and up on parameter controls to the host. Version 2 forwards the same gestures for
 * several parameters at once.
 */
#pragma once

#include "AAX_Result.h"
#include "AAX_Types.h"
#include "IACFUnknown.h"

// The host window that holds the plug-in's editor.
class AAX_IACFViewContainer : public IACFUnknown
{
public:
    virtual int32_t GetType() = 0;
    // The pointer is untyped, so callers check GetType to learn what kind of native view it points
    // to before casting.
    virtual void* GetPtr() = 0;
    virtual AAX_Result GetModifiers (uint32_t* modifiers) = 0;
    // size is passed by non-const reference, so the call may write back a size other than the one
    // requested.
    virtual AAX_Result SetViewSize (AAX_Point& size) = 0;
    // Down, drag and up come as three separate calls, each with the modifier bits at that moment.
    virtual AAX_Result HandleParameterMouseDown (AAX_CParamID parameterID, uint32_t modifiers) = 0;
    virtual AAX_Result HandleParameterMouseDrag (AAX_CParamID parameterID, uint32_t modifiers) = 0;
    virtual AAX_Result HandleParameterMouseUp (AAX_CParamID parameterID, uint32_t modifiers) = 0;

protected:
    // The destructor is protected, so the container is never deleted through this pointer.
    ~AAX_IACFViewContainer() = default;
};

// Appended after the first version's slots. Reached through IID_IAAXViewContainerV2.
class AAX_IACFViewContainer_V2 : public AAX_IACFViewContainer
{
public:
    // parameterIDs must point to count IDs, which are handled as one gesture.
    virtual AAX_Result HandleMultipleParametersMouseDown (const AAX_CParamID* parameterIDs, uint32_t count,
                                                          uint32_t modifiers) = 0;
    virtual AAX_Result HandleMultipleParametersMouseDrag (const AAX_CParamID* parameterIDs, uint32_t count,
                                                          uint32_t modifiers) = 0;
    virtual AAX_Result HandleMultipleParametersMouseUp (const AAX_CParamID* parameterIDs, uint32_t count,
                                                        uint32_t modifiers) = 0;

protected:
    ~AAX_IACFViewContainer_V2() = default;
};

// Each ID selects one version's method layout through QueryInterface.
inline constexpr _acfUID IID_IAAXViewContainerV1 { 0x22DA0BBC, 0xD550, 0x4D5E, { 0x8C, 0xC6, 0x73, 0x44, 0x83, 0xB8, 0x83, 0x7F } };
inline constexpr _acfUID IID_IAAXViewContainerV2 { 0x9143A0BE, 0x7A79, 0x4D02, { 0xAE, 0x25, 0xAA, 0xDB, 0xA7, 0x6A, 0x50, 0xB2 } };

/*
 * Declares the editor interface that the plug-in implements and the host calls. Initialize
 * receives the effect's parameter object as IACFUnknown. SetViewContainer supplies the window to
 * draw into. Draw, timer, parameter-update and highlight calls then drive the editor.
 */
#pragma once

#include "AAX_IString.h"
#include "AAX_Result.h"
#include "AAX_Types.h"
#include "IACFUnknown.h"

// The plug-in's editor object as the host calls it.
class AAX_IACFEffectGUI : public IACFUnknown
{
public:
    // effectParameters is a bare IACFUnknown. A caller must query it for an effect-parameters
    // interface ID before using its methods.
    virtual AAX_Result Initialize (IACFUnknown* effectParameters) = 0;
    virtual AAX_Result Uninitialize() = 0;
    virtual AAX_Result NotificationReceived (AAX_CTypeID type, const void* data, uint32_t size) = 0;
    virtual AAX_Result SetViewContainer (IACFUnknown* viewContainer) = 0;
    // GetViewSize and GetCustomLabel are const, so answering them must not change the editor's
    // state.
    virtual AAX_Result GetViewSize (AAX_Point* size) const = 0;
    virtual AAX_Result Draw (AAX_Rect* area) = 0;
    virtual AAX_Result TimerWakeup() = 0;
    virtual AAX_Result ParameterUpdated (AAX_CParamID parameterID) = 0;
    virtual AAX_Result GetCustomLabel (AAX_EPlugInStrings selector, AAX_IString* label) const = 0;
    virtual AAX_Result SetControlHighlightInfo (AAX_CParamID parameterID, AAX_CBoolean highlighted,
                                                AAX_EHighlightColor colour) = 0;

protected:
    // The destructor is protected, so lifetime goes through reference counting.
    ~AAX_IACFEffectGUI() = default;
};

inline constexpr _acfUID IID_IAAXEffectGUIV1 { 0x964E323D, 0x424C, 0x5E1A, { 0x22, 0x27, 0x28, 0x24, 0x23, 0x22, 0x2E, 0x1E } };

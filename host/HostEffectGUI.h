#pragma once

#include "AAX_IACFEffectGUI.h"
#include "HostEffectDescriptor.h"
#include "HostEffectInstance.h"
#include "HostRef.h"
#include "HostViewContainer.h"

// The plug-in's editor object as the host drives it: created through the
// effect's GUI factory, initialised with an instance, given a view container
// when the window opens and left without one when it closes.
class HostEffectGUI
{
public:
    // Throws std::runtime_error when the effect has no GUI factory or its
    // factory makes no GUI object. The instance must outlive this object.
    HostEffectGUI (const HostEffectDescriptor& effect, HostEffectInstance& instance);
    ~HostEffectGUI();

    HostEffectGUI (const HostEffectGUI&) = delete;
    HostEffectGUI& operator= (const HostEffectGUI&) = delete;

    AAX_IACFEffectGUI& GUI() const { return *mGUI; }
    AAX_Result InitializeResult() const { return mInitializeResult; }

    // Opens the window: a container of that type holding `nativeView`.
    AAX_Result OpenView (int32_t type, void* nativeView);

    // Closes the window the plug-in was shown in, if any.
    AAX_Result CloseView();

    // The container of the open window; null while none is open.
    HostViewContainer* View() const { return mView.Get(); }

    // The size the plug-in asks for, as it answers.
    AAX_Point ViewSize() const;

    // Closes the view, uninitialises and releases the object; the
    // destructor does it otherwise.
    AAX_Result Release();

private:
    AAX_IACFEffectGUI* mGUI = nullptr;
    AAX_Result mInitializeResult = resultSuccess;
    HostRef<HostViewContainer> mView;
};

/*
 * Drives the plug-in's editor through its life: creation and initialisation, a view container
 * attached and detached around each window, and teardown.
 */
#include "HostEffectGUI.h"

#include "PluginObject.h"

#include <utility>

HostEffectGUI::HostEffectGUI (const HostEffectDescriptor& effect, HostEffectInstance& instance)
{
    mGUI = static_cast<AAX_IACFEffectGUI*> (
        CreatePluginObject (effect, AAX_ProcPtrID_CreateEffectGUI, IID_IAAXEffectGUIV1, "GUI"));
    // The initialisation result is kept for InitializeResult rather than thrown.
    mInitializeResult = mGUI->Initialize (&instance.Parameters());
}

HostEffectGUI::~HostEffectGUI()
{
    Release();
}

AAX_Result HostEffectGUI::OpenView (int32_t type, void* nativeView)
{
    mView = MakeHostObject<HostViewContainer> (2, type, nativeView);
    return mGUI->SetViewContainer (mView.Get());
}

AAX_Result HostEffectGUI::CloseView()
{
    if (! mView)
        return resultSuccess;

    // The plug-in drops its container before the host releases its reference.
    const auto result = mGUI->SetViewContainer (nullptr);
    mView = {};
    return result;
}

AAX_Point HostEffectGUI::ViewSize() const
{
    AAX_Point size {};
    mGUI->GetViewSize (&size);
    return size;
}

AAX_Result HostEffectGUI::Release()
{
    if (mGUI == nullptr)
        return resultSuccess;

    CloseView();
    const auto result = mGUI->Uninitialize();
    // Nulling mGUI first makes any later call, such as the destructor's, return success at once.
    std::exchange (mGUI, nullptr)->Release();
    return result;
}

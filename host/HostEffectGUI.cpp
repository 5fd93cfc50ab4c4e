#include "HostEffectGUI.h"


#include <stdexcept>
#include <utility>

HostEffectGUI::HostEffectGUI (const HostEffectDescriptor& effect, HostEffectInstance& instance)
{
    const auto create = reinterpret_cast<AAX_CCreateObjectProc> (effect.FindProcPtr (AAX_ProcPtrID_CreateEffectGUI));
    if (create == nullptr)
        throw std::runtime_error ("the plug-in has no GUI factory");

    IACFUnknown* unknown = create();
    if (unknown == nullptr)
        throw std::runtime_error ("the plug-in's GUI factory made no object");

    void* gui = nullptr;
    const auto queried = unknown->QueryInterface (IID_IAAXEffectGUIV1, &gui);
    unknown->Release();
    if (queried != resultSuccess || gui == nullptr)
        throw std::runtime_error ("the plug-in's GUI object has no GUI interface");

    mGUI = static_cast<AAX_IACFEffectGUI*> (gui);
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
    std::exchange (mGUI, nullptr)->Release();
    return result;
}

/*
 * Implements the editor object the host talks to. Initialize makes proxies for the host's
 * controller and transport, keeps one reference to the instance's effect parameters when the
 * object that answers is this library's own parameters class, and then calls CreateViewContents.
 * SetViewContainer wraps each native view the host passes, lets the derived class place its
 * contents through CreateViewContainer and pushes every parameter through UpdateAllParameters; a
 * null container calls DeleteViewContainer instead. Uninitialize, which the destructor also calls,
 * drops the parameters reference and both proxies. Most other host calls succeed without doing
 * anything, leaving them for a derived class to override.
 */
#include "AAX_CEffectGUI.h"

#include "AAX_CString.h"
#include "AAX_IEffectParameters.h"
#include "AAX_VController.h"
#include "AAX_VTransport.h"
#include "AAX_VViewContainer.h"

#include <utility>

AAX_CEffectGUI::AAX_CEffectGUI() = default;

AAX_CEffectGUI::~AAX_CEffectGUI()
{
    // Releases the parameters reference and the proxies when the host destroys the object without
    // uninitialising it; a second call finds nothing left to release.
    AAX_CEffectGUI::Uninitialize();
}

int32_t AAX_CEffectGUI::InternalQueryInterface (const _acfUID& iid, void** out)
{
    // Only the editor interface is answered here, with one reference added for the pointer handed
    // out; every other identifier goes to the base.
    if (out != nullptr && iid == IID_IAAXEffectGUIV1)
    {
        *out = static_cast<AAX_IACFEffectGUI*> (this);
        static_cast<AAX_IACFEffectGUI*> (this)->AddRef();
        return resultSuccess;
    }

    return CACFUnknown::InternalQueryInterface (iid, out);
}

AAX_Result AAX_CEffectGUI::Initialize (IACFUnknown* instance)
{
    // The controller proxy is made before the null check, so a null instance still replaces it,
    // returns an error and never reaches CreateViewContents.
    mController = std::make_unique<AAX_VController> (instance);

    if (instance == nullptr)
        return resultNullHostUnknown;

    // A second Initialize drops the reference taken by the first before it queries again.
    ReleaseEffectParameters();

    void* queried = nullptr;
    if (instance->QueryInterface (IID_IAAXEffectParametersV1, &queried) == resultSuccess && queried != nullptr)
    {
        // Only the plug-in's own effect parameters can serve; any other
        // object answering the identifier is handed back.
        auto* anyParameters = static_cast<AAX_IACFEffectParameters*> (queried);
        // dynamic_cast accepts only this library's parameters class; when it succeeds, the
        // reference from QueryInterface is the one kept and later released by
        // ReleaseEffectParameters.
        mEffectParameters = dynamic_cast<AAX_IEffectParameters*> (anyParameters);

        if (mEffectParameters == nullptr)
            anyParameters->Release();
    }

    mTransport = std::make_unique<AAX_VTransport> (instance);
    // Runs only on the success path, after both proxies exist.
    CreateViewContents();
    return resultSuccess;
}

AAX_Result AAX_CEffectGUI::Uninitialize()
{
    ReleaseEffectParameters();
    mController.reset();
    mTransport.reset();
    return resultSuccess;
}

void AAX_CEffectGUI::ReleaseEffectParameters()
{
    if (auto* held = mEffectParameters)
    {
        // The member is cleared before Release, so nothing reached during Release can find a
        // pointer to an object it no longer holds.
        mEffectParameters = nullptr;
        held->Release();
    }
}

AAX_Result AAX_CEffectGUI::SetViewContainer (IACFUnknown* viewContainer)
{
    // The container being replaced or dropped is deleted only after the view
    // contents have left it, so that its host references go with it.
    std::unique_ptr<AAX_IViewContainer> previous;

    if (viewContainer != nullptr)
    {
        // The new container is installed before CreateViewContainer runs, because the derived
        // class finds the native view through GetViewContainerPtr; the old one lives on in
        // previous until the function returns.
        previous = std::exchange (mViewContainer, std::make_unique<AAX_VViewContainer> (viewContainer));
        CreateViewContainer();
        UpdateAllParameters();
    }
    else
    {
        // From here the member is null, so GetViewContainerType and GetViewContainerPtr answer 0
        // and null.
        previous = std::move (mViewContainer);
        DeleteViewContainer();
    }

    return resultSuccess;
}

void AAX_CEffectGUI::UpdateAllParameters()
{
    if (mEffectParameters == nullptr)
        return;

    int32_t count = 0;
    // A failed count or a negative one leaves the view as it is.
    if (mEffectParameters->GetNumberOfParameters (&count) != resultSuccess || count < 0)
        return;

    for (int32_t index = 0; index < count; ++index)
    {
        AAX_CString parameterID;
        // Indices whose ID cannot be read are skipped; every other ID goes to ParameterUpdated,
        // which a derived class overrides.
        if (mEffectParameters->GetParameterIDFromIndex (index, &parameterID) == resultSuccess)
            ParameterUpdated (parameterID.Get());
    }
}

int32_t AAX_CEffectGUI::GetViewContainerType()
{
    return mViewContainer != nullptr ? mViewContainer->GetType() : 0;
}

void* AAX_CEffectGUI::GetViewContainerPtr()
{
    return mViewContainer != nullptr ? mViewContainer->GetPtr() : nullptr;
}

AAX_Result AAX_CEffectGUI::NotificationReceived (AAX_CTypeID, const void*, uint32_t)
{
    return resultSuccess;
}

AAX_Result AAX_CEffectGUI::GetViewSize (AAX_Point*) const
{
    return resultSuccess;
}

AAX_Result AAX_CEffectGUI::Draw (AAX_Rect*)
{
    return resultSuccess;
}

AAX_Result AAX_CEffectGUI::TimerWakeup()
{
    return resultSuccess;
}

AAX_Result AAX_CEffectGUI::ParameterUpdated (AAX_CParamID)
{
    return resultSuccess;
}

AAX_Result AAX_CEffectGUI::GetCustomLabel (AAX_EPlugInStrings, AAX_IString*) const
{
    // The base offers no custom labels and answers resultNullObject whatever is asked.
    return resultNullObject;
}

AAX_Result AAX_CEffectGUI::SetControlHighlightInfo (AAX_CParamID, AAX_CBoolean, AAX_EHighlightColor)
{
    return resultSuccess;
}

#pragma once

#include "AAX_IEffectGUI.h"

#include <memory>

class AAX_IController;
class AAX_IEffectParameters;
class AAX_ITransport;
class AAX_IViewContainer;

// The editor object as the host sees it. It connects to the instance's
// effect parameters and to the host's controller and transport, and turns
// the host's view-container calls into three hooks: a derived class builds
// its view contents once, places them in each native view the host hands
// over, and takes them out again when the host takes the view away.
class AAX_CEffectGUI : public AAX_IEffectGUI
{
public:
    AAX_CEffectGUI();
    ~AAX_CEffectGUI() override;

    AAX_Result Initialize (IACFUnknown* instance) override;
    AAX_Result Uninitialize() override;
    AAX_Result NotificationReceived (AAX_CTypeID type, const void* data, uint32_t size) override;
    AAX_Result SetViewContainer (IACFUnknown* viewContainer) override;
    AAX_Result GetViewSize (AAX_Point* size) const override;
    AAX_Result Draw (AAX_Rect* area) override;
    AAX_Result TimerWakeup() override;
    AAX_Result ParameterUpdated (AAX_CParamID parameterID) override;
    AAX_Result GetCustomLabel (AAX_EPlugInStrings selector, AAX_IString* label) const override;
    AAX_Result SetControlHighlightInfo (AAX_CParamID parameterID, AAX_CBoolean highlighted,
                                        AAX_EHighlightColor colour) override;

    int32_t InternalQueryInterface (const _acfUID& iid, void** out) override;

protected:
    // Builds the view contents; called once, from a successful Initialize.
    virtual void CreateViewContents() = 0;
    // Places the contents in the native view of GetViewContainerPtr().
    virtual void CreateViewContainer() = 0;
    // Takes the contents out of the native view that is going away.
    virtual void DeleteViewContainer() = 0;
    // Calls ParameterUpdated for every parameter of the instance, in index order.
    virtual void UpdateAllParameters();

    // The container's type and native view; 0 and null while there is none.
    int32_t GetViewContainerType();
    void* GetViewContainerPtr();

    AAX_IEffectParameters* GetEffectParameters() { return mEffectParameters; }
    const AAX_IEffectParameters* GetEffectParameters() const { return mEffectParameters; }
    AAX_IViewContainer* GetViewContainer() { return mViewContainer.get(); }
    const AAX_IViewContainer* GetViewContainer() const { return mViewContainer.get(); }

private:
    void ReleaseEffectParameters();

    std::unique_ptr<AAX_IController> mController;
    AAX_IEffectParameters* mEffectParameters = nullptr; // one reference held
    std::unique_ptr<AAX_IViewContainer> mViewContainer;
    std::unique_ptr<AAX_ITransport> mTransport;
};

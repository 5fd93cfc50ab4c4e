#pragma once

#include "HostAutomationDelegate.h"
#include "HostController.h"
#include "HostObject.h"
#include "HostRef.h"
#include "HostTransport.h"

// What the host offers one effect instance, and of which versions.
struct HostInstanceSettings
{
    HostControllerContext context;
    int controllerVersion = 3; // 0: no controller
    bool automationDelegate = true;
    int transportVersion = 2;  // 0: no transport
};

// The unknown the host hands an effect instance when it initialises it: it
// answers with the instance's controller, automation delegate and transport.
class HostInstanceServices final : public HostObject<IACFUnknown>
{
public:
    explicit HostInstanceServices (const HostInstanceSettings& settings = {});

    int32_t QueryInterface (const _acfUID& iid, void** out) override;

    HostController& Controller() const { return *mController; }
    HostAutomationDelegate& AutomationDelegate() const { return *mAutomationDelegate; }
    HostTransport& Transport() const { return *mTransport; }

    // The references the plug-in holds to the services and the objects behind them.
    uint32_t PluginReferences() const;

private:
    HostRef<HostController> mController;
    HostRef<HostAutomationDelegate> mAutomationDelegate;
    HostRef<HostTransport> mTransport;
    const bool mOffersAutomationDelegate;
};

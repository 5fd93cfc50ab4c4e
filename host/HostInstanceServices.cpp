/*
 * Gives one effect instance a services object that holds host references to a controller, an
 * automation delegate and a transport, and passes each interface query to the first of them that
 * offers it.
 */
#include "HostInstanceServices.h"

#include "HostIdentifiers.h"

HostInstanceServices::HostInstanceServices (const HostInstanceSettings& settings)
    : HostObject ({}),
      mController (MakeHostObject<HostController> (settings.controllerVersion, settings.context)),
      mAutomationDelegate (MakeHostObject<HostAutomationDelegate>()),
      mTransport (MakeHostObject<HostTransport> (settings.transportVersion)),
      mOffersAutomationDelegate (settings.automationDelegate)
{
}

int32_t HostInstanceServices::QueryInterface (const _acfUID& iid, void** out)
{
    // Each query is logged here on the services object, whichever object answers and even when
    // none does.
    Calls().Record ("QueryInterface", NameOfIdentifier (iid));

    if (mController->Offers (iid))
        return mController->QueryInterface (iid, out);
    // The delegate is always built, but with the setting off it is never handed out.
    if (mOffersAutomationDelegate && mAutomationDelegate->Offers (iid))
        return mAutomationDelegate->QueryInterface (iid, out);
    if (mTransport->Offers (iid))
        return mTransport->QueryInterface (iid, out);

    // The empty offered list leaves only IACFUnknown, which is answered with the services object
    // itself.
    return HostObject::QueryInterface (iid, out);
}

uint32_t HostInstanceServices::PluginReferences() const
{
    return PluginReferenceCount() + mController->PluginReferenceCount() + mAutomationDelegate->PluginReferenceCount()
         + mTransport->PluginReferenceCount();
}

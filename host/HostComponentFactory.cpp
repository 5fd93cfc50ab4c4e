/*
 * Answers the plug-in's requests for host objects. CreateComponent logs each call and checks its
 * arguments. It then makes the object through NewComponent, using the interface version configured
 * for that kind, and hands out the interface asked for. Objects whose interface was handed out are
 * kept in creation order, so the host can inspect them later through ComponentsOf.
 */
#include "HostComponentFactory.h"

#include "HostCollection.h"
#include "HostComponentDescriptor.h"
#include "HostEffectDescriptor.h"
#include "HostIdentifiers.h"
#include "HostPropertyMap.h"
#include "HostServices.h"

HostComponentFactory::HostComponentFactory (HostVersions versions)
    : HostObject ({ IID_IACFComponentFactory }),
      mVersions (versions)
{
}

int32_t HostComponentFactory::CreateComponent (const _acfUID& componentID, IACFUnknown* outer, const _acfUID& iid,
                                               void** out)
{
    Calls().Record ("CreateComponent", NameOfIdentifier (componentID), NameOfIdentifier (iid));

    if (out == nullptr)
        return resultBadArgument;

    *out = nullptr;

    // Aggregation is refused, and *out stays null as set above.
    if (outer != nullptr) // no aggregation here
        return resultUnsupported;

    const HostRef<HostObjectBase> component (NewComponent (componentID));
    if (! component)
        return resultUnsupported;

    const auto result = component->Unknown()->QueryInterface (iid, out);
    // Only objects actually handed out are kept; an object lacking the requested interface is not
    // added.
    if (result == resultSuccess)
        mComponents.push_back (component);

    return result;
}

HostObjectBase* HostComponentFactory::NewComponent (const _acfUID& componentID)
{
    if (componentID == AAXCompID_HostServices)
        return new HostServices (mVersions.hostServices);
    if (componentID == AAXCompID_AAXCollection)
        return new HostCollection (mVersions.collection, mVersions.pluginDefinition);
    if (componentID == AAXCompID_AAXEffectDescriptor)
        return new HostEffectDescriptor (mVersions.effectDescriptor);
    if (componentID == AAXCompID_AAXComponentDescriptor)
        return new HostComponentDescriptor (mVersions.componentDescriptor);
    if (componentID == AAXCompID_AAXPropertyMap)
        return new HostPropertyMap (mVersions.propertyMap);
    // Unknown IDs give null, which CreateComponent turns into resultUnsupported.
    return nullptr;
}

#pragma once

#include "HostObject.h"
#include "HostRef.h"
#include "IACFComponentFactory.h"

#include <vector>

// The versions of each interface the host offers. A current host offers
// them all; older hosts lack the newer ones.
struct HostVersions
{
    int hostServices = 2;
    int collection = 1;
    int effectDescriptor = 2;
    int componentDescriptor = 2;
    int propertyMap = 2;
    bool pluginDefinition = true; // whether the collection answers as the plug-in definition
};

// The unknown the host hands the plug-in at start-up and registration: it
// makes the host services and the description objects on request, and
// keeps every object it made so that the host can read it afterwards.
class HostComponentFactory : public HostObject<IACFComponentFactory>
{
public:
    explicit HostComponentFactory (HostVersions versions = {});

    int32_t CreateComponent (const _acfUID& componentID, IACFUnknown* outer, const _acfUID& iid,
                             void** out) override;

    // Every component made, in order, of the given type.
    template <class Object>
    std::vector<Object*> ComponentsOf() const
    {
        std::vector<Object*> found;
        for (const auto& component : mComponents)
            if (auto* object = dynamic_cast<Object*> (component.Get()))
                found.push_back (object);
        return found;
    }

    std::vector<HostObjectBase*> Components() const { return ComponentsOf<HostObjectBase>(); }

protected:
    // A new component for `componentID`, or null for one this host does not make.
    virtual HostObjectBase* NewComponent (const _acfUID& componentID);

    const HostVersions mVersions;

private:
    std::vector<HostRef<HostObjectBase>> mComponents;
};

#pragma once

#include "ACFPtr.h"

// Creates the host component `componentID` through the component factory
// that `hostUnknown` offers and keeps its interface `iid` in `component`.
// Leaves it empty when there is no host, no factory, or no component.
template <class Interface>
void AAX_CreateHostComponent (IACFUnknown* hostUnknown, const _acfUID& componentID, const _acfUID& iid,
                              ACFPtr<Interface>& component)
{
    if (hostUnknown == nullptr)
        return;

    ACFPtr<IACFComponentFactory> factory;
    if (factory.QueryFrom (*hostUnknown, IID_IACFComponentFactory) == resultSuccess && factory)
        component.CreateFrom (*factory, componentID, iid);
}

// The host object behind a description proxy, null for no proxy.
template <class Proxy>
IACFUnknown* AAX_HostObjectOf (const Proxy* proxy)
{
    return proxy != nullptr ? proxy->GetIUnknown() : nullptr;
}

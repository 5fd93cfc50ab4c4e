/*
 * Stores what the plug-in puts into a property map. Plain values and identifier arrays are kept in
 * separate maps, so GetProperty never sees an array and GetPropertyWithIDArray never sees a value.
 */
#include "HostPropertyMap.h"

HostPropertyMap::HostPropertyMap (int version)
    : HostObject (HostInterfaceVersions (version, { IID_IAAXPropertyMapV1, IID_IAAXPropertyMapV2 }))
{
}

AAX_CBoolean HostPropertyMap::GetProperty (AAX_EProperty property, AAX_CPropertyValue* value)
{
    Calls().Record ("GetProperty", int32_t (property));

    const auto found = mProperties.find (property);
    if (found == mProperties.end())
        return 0;

    // A null value still answers 1, so the call also works as a presence test.
    if (value != nullptr)
        *value = found->second;
    return 1;
}

AAX_Result HostPropertyMap::AddProperty (AAX_EProperty property, AAX_CPropertyValue value)
{
    Calls().Record ("AddProperty", int32_t (property), value);
    mProperties[property] = value;
    return resultSuccess;
}

AAX_Result HostPropertyMap::RemoveProperty (AAX_EProperty property)
{
    Calls().Record ("RemoveProperty", int32_t (property));
    // Only the plain value goes: an ID array under the same property stays, and removing an absent
    // property still succeeds.
    mProperties.erase (property);
    return resultSuccess;
}

AAX_Result HostPropertyMap::AddPropertyWithIDArray (AAX_EProperty property, const AAX_SPlugInIdentifierTriad* ids,
                                                    uint32_t count)
{
    Calls().Record ("AddPropertyWithIDArray", int32_t (property), count);

    if (ids == nullptr && count > 0)
        return resultBadArgument;

    // The triads are copied, so the plug-in's array need not outlive the call. A count of 0 with
    // null ids stores an empty array.
    mIDArrays[property].assign (ids, ids + count);
    return resultSuccess;
}

AAX_CBoolean HostPropertyMap::GetPropertyWithIDArray (AAX_EProperty property, const AAX_SPlugInIdentifierTriad** ids,
                                                      uint32_t* count)
{
    Calls().Record ("GetPropertyWithIDArray", int32_t (property));

    const auto found = mIDArrays.find (property);
    if (found == mIDArrays.end() || ids == nullptr || count == nullptr)
        return 0;

    *ids = found->second.data();
    *count = static_cast<uint32_t> (found->second.size());
    return 1;
}

/*
 * Stores each description call from the plug-in in the collection's fields. Each call is logged
 * before any check, and null names or ids are refused with resultBadArgument. QueryInterface
 * answers the plug-in definition interface on top of what HostObject answers, depending on the
 * flag fixed at construction.
 */
#include "HostCollection.h"

HostCollection::HostCollection (int version, bool answersPluginDefinition)
    : HostObject (HostInterfaceVersions (version, { IID_IAAXCollectionV1 })),
      mAnswersPluginDefinition (answersPluginDefinition)
{
}

int32_t HostCollection::QueryInterface (const _acfUID& iid, void** out)
{
    // Only this interface, and only with a place to write, is handled here; every other request
    // goes to HostObject.
    if (iid == IID_IACFPluginDefinition && out != nullptr)
    {
        Calls().Record ("QueryInterface", "IID_IACFPluginDefinition");
        *out = nullptr;
        // The output was cleared just before, so a refusal leaves null behind.
        if (! mAnswersPluginDefinition)
            return resultNoInterface;

        *out = static_cast<IACFPluginDefinition*> (this);
        // The caller gets a reference of its own, counted by HostObject's AddRef.
        AddRef();
        return resultSuccess;
    }

    return HostObject::QueryInterface (iid, out);
}

AAX_Result HostCollection::ReservedSlot1()
{
    Calls().Record ("ReservedSlot1");
    // Each reserved slot only logs and refuses.
    return resultUnsupported;
}

AAX_Result HostCollection::ReservedSlot2()
{
    Calls().Record ("ReservedSlot2");
    return resultUnsupported;
}

AAX_Result HostCollection::ReservedSlot3()
{
    Calls().Record ("ReservedSlot3");
    return resultUnsupported;
}

AAX_Result HostCollection::ReservedSlot4()
{
    Calls().Record ("ReservedSlot4");
    return resultUnsupported;
}

AAX_Result HostCollection::AddEffect (const char* effectID, IACFUnknown* effectDescriptor)
{
    Calls().Record ("AddEffect", effectID, static_cast<const void*> (effectDescriptor));

    auto* descriptor = HostObjectBase::FromUnknownAs<HostEffectDescriptor> (effectDescriptor);
    // A descriptor that does not convert is refused before the id is checked, so a call with both
    // wrong answers resultNullObject.
    if (descriptor == nullptr)
        return resultNullObject;
    if (effectID == nullptr)
        return resultBadArgument;

    // Effects keep the order of the calls; an id given twice is stored twice.
    mEffects.push_back ({ effectID, HostRef<HostEffectDescriptor> (descriptor) });
    return resultSuccess;
}

AAX_Result HostCollection::SetManufacturerName (const char* name)
{
    Calls().Record ("SetManufacturerName", name);

    if (name == nullptr)
        return resultBadArgument;

    // A later name replaces an earlier one, while package names accumulate, duplicates included.
    mManufacturerName = name;
    return resultSuccess;
}

AAX_Result HostCollection::AddPackageName (const char* name)
{
    Calls().Record ("AddPackageName", name);

    if (name == nullptr)
        return resultBadArgument;

    mPackageNames.emplace_back (name);
    return resultSuccess;
}

AAX_Result HostCollection::SetPackageVersion (uint32_t version)
{
    Calls().Record ("SetPackageVersion", version);
    mPackageVersion = version;
    return resultSuccess;
}

AAX_Result HostCollection::SetProperties (IACFUnknown* propertyMap)
{
    Calls().Record ("SetProperties", static_cast<const void*> (propertyMap));
    // Each call replaces the previous map with whatever the conversion gives, and it always
    // succeeds.
    mProperties = HostRef<HostPropertyMap> (HostObjectBase::FromUnknownAs<HostPropertyMap> (propertyMap));
    return resultSuccess;
}

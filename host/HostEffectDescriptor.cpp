/*
 * Collects what the plug-in declares about one effect while describing itself. Names, categories,
 * procedure pointers, components and a property map are stored for the host to read back, and
 * every call is also logged. Declarations of bypass parameters, resources, meters and MIDI nodes
 * are only logged.
 */
#include "HostEffectDescriptor.h"

HostEffectDescriptor::HostEffectDescriptor (int version)
    : HostObject (HostInterfaceVersions (version, { IID_IAAXEffectDescriptorV1, IID_IAAXEffectDescriptorV2 }))
{
}

AAX_Result HostEffectDescriptor::AddComponent (IACFUnknown* componentDescriptor)
{
    Calls().Record ("AddComponent", static_cast<const void*> (componentDescriptor));

    // When the unknown does not resolve to a HostComponentDescriptor, nothing is stored and the
    // call fails with resultNullObject.
    auto* component = HostObjectBase::FromUnknownAs<HostComponentDescriptor> (componentDescriptor);
    if (component == nullptr)
        return resultNullObject;

    mComponents.emplace_back (component);
    return resultSuccess;
}

AAX_Result HostEffectDescriptor::AddName (const char* name)
{
    Calls().Record ("AddName", name);

    if (name == nullptr)
        return resultBadArgument;

    // The text is copied, so the caller's string need not outlive the call.
    mNames.emplace_back (name);
    return resultSuccess;
}

AAX_Result HostEffectDescriptor::AddCategory (uint32_t category)
{
    Calls().Record ("AddCategory", category);
    // Duplicates are kept, in call order.
    mCategories.push_back (category);
    return resultSuccess;
}

AAX_Result HostEffectDescriptor::AddCategoryBypassParameter (uint32_t category, AAX_CParamID parameterID)
{
    Calls().Record ("AddCategoryBypassParameter", category, parameterID);
    return resultSuccess;
}

AAX_Result HostEffectDescriptor::AddProcPtr (void* procPtr, AAX_CProcPtrID procID)
{
    Calls().Record ("AddProcPtr", static_cast<const void*> (procPtr), procID);

    // The ID is stored as a std::string, which cannot be built from null; a null procedure, by
    // contrast, is accepted.
    if (procID == nullptr)
        return resultBadArgument;

    mProcPtrs.push_back ({ procPtr, procID });
    return resultSuccess;
}

AAX_Result HostEffectDescriptor::SetProperties (IACFUnknown* propertyMap)
{
    Calls().Record ("SetProperties", static_cast<const void*> (propertyMap));
    // Replaces any earlier map. When the unknown does not resolve to a HostPropertyMap, the
    // reference ends up empty, yet the call still succeeds.
    mProperties = HostRef<HostPropertyMap> (HostObjectBase::FromUnknownAs<HostPropertyMap> (propertyMap));
    return resultSuccess;
}

AAX_Result HostEffectDescriptor::AddResourceInfo (AAX_EResourceType type, const char* info)
{
    Calls().Record ("AddResourceInfo", int32_t (type), info);
    return resultSuccess;
}

AAX_Result HostEffectDescriptor::AddMeterDescription (AAX_CTypeID meterID, const char* name, IACFUnknown* propertyMap)
{
    Calls().Record ("AddMeterDescription", meterID, name, static_cast<const void*> (propertyMap));
    return resultSuccess;
}

AAX_Result HostEffectDescriptor::AddControlMIDINode (AAX_CTypeID nodeID, AAX_EMIDINodeType nodeType,
                                                     const char* nodeName, uint32_t channelMask)
{
    Calls().Record ("AddControlMIDINode", nodeID, int32_t (nodeType), nodeName, channelMask);
    return resultSuccess;
}

void* HostEffectDescriptor::FindProcPtr (const std::string& procID) const
{
    // Entries are searched in registration order, so for a duplicate ID the first one wins.
    for (const auto& entry : mProcPtrs)
        if (entry.id == procID)
            return entry.proc;
    return nullptr;
}

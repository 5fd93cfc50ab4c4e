/*
 * Describes one effect over the host's effect descriptor, made at construction, with an optional
 * version 2 interface queried from it for control MIDI nodes. Component descriptors and property
 * maps made here share the stored host object and stay owned by this descriptor. AddComponent,
 * SetProperties and AddMeterDescription pass their host objects on instead of the plug-in
 * wrappers.
 */
#include "AAX_VEffectDescriptor.h"

#include "AAX_HostComponent.h"

AAX_VEffectDescriptor::AAX_VEffectDescriptor (IACFUnknown* hostUnknown)
{
    mHostUnknown.Share (hostUnknown);
    AAX_CreateHostComponent (hostUnknown, AAXCompID_AAXEffectDescriptor, IID_IAAXEffectDescriptorV1,
                             mIEffectDescriptor);

    // Version 2 is looked up only on an existing version 1 descriptor, so it is empty whenever
    // version 1 is.
    if (mIEffectDescriptor)
        mIEffectDescriptorV2.QueryFrom (*mIEffectDescriptor, IID_IAAXEffectDescriptorV2);
}

AAX_VEffectDescriptor::~AAX_VEffectDescriptor() = default;

AAX_IComponentDescriptor* AAX_VEffectDescriptor::NewComponentDescriptor()
{
    // Each component gets its own host descriptor, built from the stored host object, even when
    // this effect's host descriptor is missing. The returned pointer stays valid until this effect
    // is destroyed.
    mComponentDescriptors.push_back (std::make_unique<AAX_VComponentDescriptor> (mHostUnknown.Get()));
    return mComponentDescriptors.back().get();
}

AAX_Result AAX_VEffectDescriptor::AddComponent (AAX_IComponentDescriptor* componentDescriptor)
{
    if (! mIEffectDescriptor)
        return resultNullObject;
    return mIEffectDescriptor->AddComponent (AAX_HostObjectOf (componentDescriptor));
}

AAX_Result AAX_VEffectDescriptor::AddName (const char* name)
{
    if (! mIEffectDescriptor)
        return resultNullObject;
    return mIEffectDescriptor->AddName (name);
}

AAX_Result AAX_VEffectDescriptor::AddCategory (uint32_t category)
{
    if (! mIEffectDescriptor)
        return resultNullObject;
    return mIEffectDescriptor->AddCategory (category);
}

AAX_Result AAX_VEffectDescriptor::AddCategoryBypassParameter (uint32_t category, AAX_CParamID parameterID)
{
    if (! mIEffectDescriptor)
        return resultNullObject;
    return mIEffectDescriptor->AddCategoryBypassParameter (category, parameterID);
}

AAX_Result AAX_VEffectDescriptor::AddProcPtr (void* procPtr, AAX_CProcPtrID procID)
{
    if (! mIEffectDescriptor)
        return resultNullObject;
    return mIEffectDescriptor->AddProcPtr (procPtr, procID);
}

AAX_IPropertyMap* AAX_VEffectDescriptor::NewPropertyMap()
{
    mPropertyMaps.push_back (std::make_unique<AAX_VPropertyMap> (mHostUnknown.Get()));
    return mPropertyMaps.back().get();
}

AAX_Result AAX_VEffectDescriptor::SetProperties (AAX_IPropertyMap* properties)
{
    if (! mIEffectDescriptor)
        return resultNullObject;
    return mIEffectDescriptor->SetProperties (AAX_HostObjectOf (properties));
}

AAX_Result AAX_VEffectDescriptor::AddResourceInfo (AAX_EResourceType type, const char* info)
{
    if (! mIEffectDescriptor)
        return resultNullObject;
    return mIEffectDescriptor->AddResourceInfo (type, info);
}

AAX_Result AAX_VEffectDescriptor::AddMeterDescription (AAX_CTypeID meterID, const char* name,
                                                       AAX_IPropertyMap* properties)
{
    if (! mIEffectDescriptor)
        return resultNullObject;
    return mIEffectDescriptor->AddMeterDescription (meterID, name, AAX_HostObjectOf (properties));
}

AAX_Result AAX_VEffectDescriptor::AddControlMIDINode (AAX_CTypeID nodeID, AAX_EMIDINodeType nodeType,
                                                      const char* nodeName, uint32_t channelMask)
{
    // Checks only version 2, so the call answers resultUnsupported both when only version 1 exists
    // and when neither does.
    if (! mIEffectDescriptorV2)
        return resultUnsupported;
    return mIEffectDescriptorV2->AddControlMIDINode (nodeID, nodeType, nodeName, channelMask);
}

IACFUnknown* AAX_VEffectDescriptor::GetIUnknown() const
{
    // Borrowed pointer, null when the host made no descriptor; the collection's AddEffect forwards
    // it to the host.
    return mIEffectDescriptor.Get();
}

/*
 * Builds the plug-in description. The host's collection is made at construction, and child effect
 * descriptors and property maps are made on request from the same host object and kept alive here.
 * The other methods forward to the host collection after a presence check.
 */
#include "AAX_VCollection.h"

#include "AAX_HostComponent.h"

AAX_VCollection::AAX_VCollection (IACFUnknown* hostUnknown)
{
    // The host object is kept so that later NewDescriptor and NewPropertyMap calls can hand it to
    // each child.
    mHostUnknown.Share (hostUnknown);
    AAX_CreateHostComponent (hostUnknown, AAXCompID_AAXCollection, IID_IAAXCollectionV1, mICollection);
}

AAX_VCollection::~AAX_VCollection() = default;

AAX_IEffectDescriptor* AAX_VCollection::NewDescriptor()
{
    // The descriptor is made even when the host collection is missing. The returned pointer stays
    // owned by this collection and is valid until the collection is destroyed.
    mEffectDescriptors.push_back (std::make_unique<AAX_VEffectDescriptor> (mHostUnknown.Get()));
    return mEffectDescriptors.back().get();
}

AAX_Result AAX_VCollection::AddEffect (const char* effectID, AAX_IEffectDescriptor* effectDescriptor)
{
    // A null descriptor also answers resultNullObject, before any call to GetIUnknown.
    if (! mICollection || effectDescriptor == nullptr)
        return resultNullObject;
    return mICollection->AddEffect (effectID, effectDescriptor->GetIUnknown());
}

AAX_Result AAX_VCollection::SetManufacturerName (const char* name)
{
    if (! mICollection)
        return resultNullObject;
    return mICollection->SetManufacturerName (name);
}

AAX_Result AAX_VCollection::AddPackageName (const char* name)
{
    if (! mICollection)
        return resultNullObject;
    return mICollection->AddPackageName (name);
}

AAX_Result AAX_VCollection::SetPackageVersion (uint32_t version)
{
    if (! mICollection)
        return resultNullObject;
    return mICollection->SetPackageVersion (version);
}

AAX_IPropertyMap* AAX_VCollection::NewPropertyMap()
{
    mPropertyMaps.push_back (std::make_unique<AAX_VPropertyMap> (mHostUnknown.Get()));
    return mPropertyMaps.back().get();
}

AAX_Result AAX_VCollection::SetProperties (AAX_IPropertyMap* properties)
{
    if (! mICollection)
        return resultNullObject;
    return mICollection->SetProperties (AAX_HostObjectOf (properties));
}

IACFUnknown* AAX_VCollection::GetIUnknown() const
{
    return mICollection.Get();
}

#pragma once

#include "AAX_IACFCollection.h"
#include "AAX_ICollection.h"
#include "AAX_VEffectDescriptor.h"
#include "AAX_VPropertyMap.h"
#include "ACFPtr.h"

#include <memory>
#include <vector>

// The plug-in's description during registration, over the host's collection
// made through its component factory. It owns the effect descriptors and
// property maps it makes. Without the host's collection the operations
// answer resultNullObject.
class AAX_VCollection : public AAX_ICollection
{
public:
    explicit AAX_VCollection (IACFUnknown* hostUnknown);
    ~AAX_VCollection() override;

    AAX_IEffectDescriptor* NewDescriptor() override;
    AAX_Result AddEffect (const char* effectID, AAX_IEffectDescriptor* effectDescriptor) override;
    AAX_Result SetManufacturerName (const char* name) override;
    AAX_Result AddPackageName (const char* name) override;
    AAX_Result SetPackageVersion (uint32_t version) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_Result SetProperties (AAX_IPropertyMap* properties) override;

    // The host's collection, null when the host made none.
    IACFUnknown* GetIUnknown() const;

private:
    ACFPtr<IACFUnknown> mHostUnknown;
    ACFPtr<AAX_IACFCollection> mICollection;
    // Deleted before the host's collection is released: descriptors first.
    std::vector<std::unique_ptr<AAX_VPropertyMap>> mPropertyMaps;
    std::vector<std::unique_ptr<AAX_VEffectDescriptor>> mEffectDescriptors;
};

#pragma once

#include "AAX_IACFEffectDescriptor.h"
#include "AAX_IEffectDescriptor.h"
#include "AAX_VComponentDescriptor.h"
#include "AAX_VPropertyMap.h"
#include "ACFPtr.h"

#include <memory>
#include <vector>

// One effect of the description, made through the host's component factory.
// It owns the component descriptors and property maps it makes. Without the
// host's descriptor the operations answer resultNullObject,
// AddControlMIDINode resultUnsupported without version 2.
class AAX_VEffectDescriptor : public AAX_IEffectDescriptor
{
public:
    explicit AAX_VEffectDescriptor (IACFUnknown* hostUnknown);
    ~AAX_VEffectDescriptor() override;

    AAX_IComponentDescriptor* NewComponentDescriptor() override;
    AAX_Result AddComponent (AAX_IComponentDescriptor* componentDescriptor) override;
    AAX_Result AddName (const char* name) override;
    AAX_Result AddCategory (uint32_t category) override;
    AAX_Result AddCategoryBypassParameter (uint32_t category, AAX_CParamID parameterID) override;
    AAX_Result AddProcPtr (void* procPtr, AAX_CProcPtrID procID) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_Result SetProperties (AAX_IPropertyMap* properties) override;
    AAX_Result AddResourceInfo (AAX_EResourceType type, const char* info) override;
    AAX_Result AddMeterDescription (AAX_CTypeID meterID, const char* name, AAX_IPropertyMap* properties) override;
    AAX_Result AddControlMIDINode (AAX_CTypeID nodeID, AAX_EMIDINodeType nodeType, const char* nodeName,
                                   uint32_t channelMask) override;

    IACFUnknown* GetIUnknown() const override;

private:
    ACFPtr<IACFUnknown> mHostUnknown;
    // Released from the newest version to the oldest, after the owned
    // component descriptors and then the owned maps.
    ACFPtr<AAX_IACFEffectDescriptor> mIEffectDescriptor;
    ACFPtr<AAX_IACFEffectDescriptor_V2> mIEffectDescriptorV2;
    std::vector<std::unique_ptr<AAX_VPropertyMap>> mPropertyMaps;
    std::vector<std::unique_ptr<AAX_VComponentDescriptor>> mComponentDescriptors;
};

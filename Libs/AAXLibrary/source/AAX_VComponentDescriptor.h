#pragma once

#include "AAX_IACFComponentDescriptor.h"
#include "AAX_IComponentDescriptor.h"
#include "AAX_VPropertyMap.h"
#include "ACFPtr.h"

#include <memory>
#include <vector>

// One processing component of the description, made through the host's
// component factory. It owns the property maps it makes. Without the host's
// descriptor the operations answer resultNullObject, AddTemporaryData
// resultUnsupported without version 2.
class AAX_VComponentDescriptor : public AAX_IComponentDescriptor
{
public:
    explicit AAX_VComponentDescriptor (IACFUnknown* hostUnknown);
    ~AAX_VComponentDescriptor() override;

    AAX_Result Clear() override;
    AAX_Result AddAudioIn (AAX_CFieldIndex field) override;
    AAX_Result AddAudioOut (AAX_CFieldIndex field) override;
    AAX_Result AddAudioBufferLength (AAX_CFieldIndex field) override;
    AAX_Result AddSampleRate (AAX_CFieldIndex field) override;
    AAX_Result AddClock (AAX_CFieldIndex field) override;
    AAX_Result AddSideChainIn (AAX_CFieldIndex field) override;
    AAX_Result AddDataInPort (AAX_CFieldIndex field, uint32_t packetSize, AAX_EDataInPortType type) override;
    AAX_Result AddAuxOutputStem (AAX_CFieldIndex field, int32_t stemFormat, const char* name) override;
    AAX_Result AddPrivateData (AAX_CFieldIndex field, int32_t dataSize, uint32_t options) override;
    AAX_Result AddTemporaryData (AAX_CFieldIndex field, uint32_t dataElementSize) override;
    AAX_Result AddDmaInstance (AAX_CFieldIndex field, AAX_IDma::EMode mode) override;
    AAX_Result AddMeters (AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t meterCount) override;
    AAX_Result AddMIDINode (AAX_CFieldIndex field, AAX_EMIDINodeType nodeType, const char* nodeName,
                            uint32_t channelMask) override;
    AAX_Result AddReservedField (AAX_CFieldIndex field, uint32_t fieldType) override;
    AAX_IPropertyMap* NewPropertyMap() override;

    // A new map of this descriptor holding every property of `source`.
    AAX_IPropertyMap* DuplicatePropertyMap (AAX_IPropertyMap* source) override;

    AAX_Result AddProcessProc_Native (AAX_CProcessProc processProc, AAX_IPropertyMap* properties,
                                      AAX_CInstanceInitProc instanceInitProc, AAX_CBackgroundProc backgroundProc,
                                      AAX_CSelector* procID) override;
    AAX_Result AddProcessProc_TI (const char* dllName, const char* processProcSymbol, AAX_IPropertyMap* properties,
                                  const char* instanceInitProcSymbol, const char* backgroundProcSymbol,
                                  AAX_CSelector* procID) override;

    IACFUnknown* GetIUnknown() const override;

private:
    ACFPtr<IACFUnknown> mHostUnknown;
    // Released from the newest version to the oldest, after the owned maps.
    ACFPtr<AAX_IACFComponentDescriptor> mIComponentDescriptor;
    ACFPtr<AAX_IACFComponentDescriptor_V2> mIComponentDescriptorV2;
    std::vector<std::unique_ptr<AAX_VPropertyMap>> mPropertyMaps;
};

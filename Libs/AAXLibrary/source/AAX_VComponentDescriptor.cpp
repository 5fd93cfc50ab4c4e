/*
 * Describes one processing component by forwarding each Add call to the host's component
 * descriptor, which is made at construction from the shared host object. A version 2 interface is
 * queried from that descriptor and serves only AddTemporaryData. Property maps made here are owned
 * by this object and can be copied property by property. The process procedure calls hand the host
 * objects of those maps to the host. Without the version 1 descriptor, every forwarding call
 * answers resultNullObject.
 */
#include "AAX_VComponentDescriptor.h"

#include "AAX_HostComponent.h"
#include "AAX_MissingInterface.h"

AAX_VComponentDescriptor::AAX_VComponentDescriptor (IACFUnknown* hostUnknown)
{
    // Kept so that every property map this descriptor makes is built from the same host object.
    mHostUnknown.Share (hostUnknown);
    AAX_CreateHostComponent (hostUnknown, AAXCompID_AAXComponentDescriptor, IID_IAAXComponentDescriptorV1,
                             mIComponentDescriptor);

    // Version 2 is queried only from an existing version 1 descriptor, so it is never present
    // without it; if making version 1 failed, both stay empty.
    if (mIComponentDescriptor)
        mIComponentDescriptorV2.QueryFrom (*mIComponentDescriptor, IID_IAAXComponentDescriptorV2);
}

AAX_VComponentDescriptor::~AAX_VComponentDescriptor() = default;

AAX_Result AAX_VComponentDescriptor::Clear()
{
    if (! mIComponentDescriptor)
        return resultNullObject;
    return mIComponentDescriptor->Clear();
}

AAX_Result AAX_VComponentDescriptor::AddAudioIn (AAX_CFieldIndex field)
{
    if (! mIComponentDescriptor)
        return resultNullObject;
    return mIComponentDescriptor->AddAudioIn (field);
}

AAX_Result AAX_VComponentDescriptor::AddAudioOut (AAX_CFieldIndex field)
{
    if (! mIComponentDescriptor)
        return resultNullObject;
    return mIComponentDescriptor->AddAudioOut (field);
}

AAX_Result AAX_VComponentDescriptor::AddAudioBufferLength (AAX_CFieldIndex field)
{
    if (! mIComponentDescriptor)
        return resultNullObject;
    return mIComponentDescriptor->AddAudioBufferLength (field);
}

AAX_Result AAX_VComponentDescriptor::AddSampleRate (AAX_CFieldIndex field)
{
    if (! mIComponentDescriptor)
        return resultNullObject;
    return mIComponentDescriptor->AddSampleRate (field);
}

AAX_Result AAX_VComponentDescriptor::AddClock (AAX_CFieldIndex field)
{
    if (! mIComponentDescriptor)
        return resultNullObject;
    return mIComponentDescriptor->AddClock (field);
}

AAX_Result AAX_VComponentDescriptor::AddSideChainIn (AAX_CFieldIndex field)
{
    if (! mIComponentDescriptor)
        return resultNullObject;
    return mIComponentDescriptor->AddSideChainIn (field);
}

AAX_Result AAX_VComponentDescriptor::AddDataInPort (AAX_CFieldIndex field, uint32_t packetSize,
                                                    AAX_EDataInPortType type)
{
    if (! mIComponentDescriptor)
        return resultNullObject;
    return mIComponentDescriptor->AddDataInPort (field, packetSize, type);
}

AAX_Result AAX_VComponentDescriptor::AddAuxOutputStem (AAX_CFieldIndex field, int32_t stemFormat, const char* name)
{
    if (! mIComponentDescriptor)
        return resultNullObject;
    return mIComponentDescriptor->AddAuxOutputStem (field, stemFormat, name);
}

AAX_Result AAX_VComponentDescriptor::AddPrivateData (AAX_CFieldIndex field, int32_t dataSize, uint32_t options)
{
    if (! mIComponentDescriptor)
        return resultNullObject;
    return mIComponentDescriptor->AddPrivateData (field, dataSize, options);
}

AAX_Result AAX_VComponentDescriptor::AddTemporaryData (AAX_CFieldIndex field, uint32_t dataElementSize)
{
    // Tests only the version 2 interface, which implies version 1; a host that offers just version
    // 1 gets resultUnsupported rather than resultNullObject.
    if (! mIComponentDescriptorV2)
        return resultUnsupported;
    return mIComponentDescriptorV2->AddTemporaryData (field, dataElementSize);
}

AAX_Result AAX_VComponentDescriptor::AddDmaInstance (AAX_CFieldIndex field, AAX_IDma::EMode mode)
{
    if (! mIComponentDescriptor)
        return resultNullObject;
    return mIComponentDescriptor->AddDmaInstance (field, mode);
}

AAX_Result AAX_VComponentDescriptor::AddMeters (AAX_CFieldIndex field, const AAX_CTypeID* meterIDs,
                                                uint32_t meterCount)
{
    if (! mIComponentDescriptor)
        return resultNullObject;
    return mIComponentDescriptor->AddMeters (field, meterIDs, meterCount);
}

AAX_Result AAX_VComponentDescriptor::AddMIDINode (AAX_CFieldIndex field, AAX_EMIDINodeType nodeType,
                                                  const char* nodeName, uint32_t channelMask)
{
    if (! mIComponentDescriptor)
        return resultNullObject;
    return mIComponentDescriptor->AddMIDINode (field, nodeType, nodeName, channelMask);
}

AAX_Result AAX_VComponentDescriptor::AddReservedField (AAX_CFieldIndex field, uint32_t fieldType)
{
    if (! mIComponentDescriptor)
        return resultNullObject;
    return mIComponentDescriptor->AddReservedField (field, fieldType);
}

AAX_IPropertyMap* AAX_VComponentDescriptor::NewPropertyMap()
{
    // The map is made even when the host descriptor is missing, and it stays owned by this
    // descriptor until the descriptor is destroyed; the caller gets a borrowed pointer.
    mPropertyMaps.push_back (std::make_unique<AAX_VPropertyMap> (mHostUnknown.Get()));
    return mPropertyMaps.back().get();
}

AAX_IPropertyMap* AAX_VComponentDescriptor::DuplicatePropertyMap (AAX_IPropertyMap* source)
{
    // A new map is always returned, empty when source is null, and it belongs to this descriptor
    // rather than to the source's owner.
    auto* duplicate = NewPropertyMap();

    if (source != nullptr)
    {
        // Walks every property id from the minimum to the maximum inclusive and asks the source
        // for each. If the source holds just two properties, every id in the range is still
        // queried, but only those two are added.
        for (int32_t id = AAX_eProperty_MinProp; id <= AAX_eProperty_MaxProp; ++id)
        {
            const auto property = static_cast<AAX_EProperty> (id);
            AAX_CPropertyValue value = 0;
            // A nonzero answer from GetProperty is taken to mean the property is set in the
            // source; value is reset to 0 before each query.
            if (source->GetProperty (property, &value) != 0)
                duplicate->AddProperty (property, value);
        }
    }

    return duplicate;
}

AAX_Result AAX_VComponentDescriptor::AddProcessProc_Native (AAX_CProcessProc processProc,
                                                            AAX_IPropertyMap* properties,
                                                            AAX_CInstanceInitProc instanceInitProc,
                                                            AAX_CBackgroundProc backgroundProc,
                                                            AAX_CSelector* procID)
{
    // Without the host descriptor, *procID is set to its zero value when the pointer is not null,
    // so the caller never reads an unassigned selector.
    if (! mIComponentDescriptor)
        return AAX_AnswerMissingInterface (resultNullObject, procID);
    // The plug-in's property map is turned into its host object before forwarding; the procedure
    // pointers pass through unchanged.
    return mIComponentDescriptor->AddProcessProc_Native (processProc, AAX_HostObjectOf (properties),
                                                         instanceInitProc, backgroundProc, procID);
}

AAX_Result AAX_VComponentDescriptor::AddProcessProc_TI (const char* dllName, const char* processProcSymbol,
                                                        AAX_IPropertyMap* properties,
                                                        const char* instanceInitProcSymbol,
                                                        const char* backgroundProcSymbol, AAX_CSelector* procID)
{
    // Handles a missing interface the same way as the native variant: procID is zeroed and
    // resultNullObject is answered.
    if (! mIComponentDescriptor)
        return AAX_AnswerMissingInterface (resultNullObject, procID);
    return mIComponentDescriptor->AddProcessProc_TI (dllName, processProcSymbol, AAX_HostObjectOf (properties),
                                                     instanceInitProcSymbol, backgroundProcSymbol, procID);
}

IACFUnknown* AAX_VComponentDescriptor::GetIUnknown() const
{
    // Borrowed pointer to the host descriptor, null when making it failed.
    return mIComponentDescriptor.Get();
}

/*
 * Records the processing-context fields and the native processing procedures a plug-in declares
 * for one component. Each interface call logs itself and then goes through AddField. AddField
 * refuses a negative index and otherwise appends a Field with a readable description, a kind and,
 * for ports and private data, a size. Fields keep call order, and the same index may appear twice.
 * Native procedures get ids counted from 1, and signal-processor procedures are refused.
 */
#include "HostComponentDescriptor.h"

HostComponentDescriptor::HostComponentDescriptor (int version)
    : HostObject (HostInterfaceVersions (version, { IID_IAAXComponentDescriptorV1, IID_IAAXComponentDescriptorV2 }))
{
}

AAX_Result HostComponentDescriptor::AddField (AAX_CFieldIndex field, std::string what, FieldKind kind, uint32_t size)
{
    // Only a negative index is refused; duplicates and gaps are kept as given.
    if (field < 0)
        return resultBadArgument;

    mFields.push_back ({ field, std::move (what), kind, size });
    return resultSuccess;
}

AAX_Result HostComponentDescriptor::Clear()
{
    Calls().Record ("Clear");
    // Fields and procedures are emptied but the id counter is not, so ids given afterwards
    // continue from the last.
    mFields.clear();
    mProcessProcs.clear();
    return resultSuccess;
}

AAX_Result HostComponentDescriptor::AddReservedField (AAX_CFieldIndex field, uint32_t fieldType)
{
    Calls().Record ("AddReservedField", field, fieldType);
    // Reserved fields are described by their type number and keep the kind other.
    return AddField (field, "reserved, type " + std::to_string (fieldType));
}

AAX_Result HostComponentDescriptor::AddAudioIn (AAX_CFieldIndex field)
{
    Calls().Record ("AddAudioIn", field);
    return AddField (field, "audio in", FieldKind::audioIn);
}

AAX_Result HostComponentDescriptor::AddAudioOut (AAX_CFieldIndex field)
{
    Calls().Record ("AddAudioOut", field);
    return AddField (field, "audio out", FieldKind::audioOut);
}

AAX_Result HostComponentDescriptor::AddAudioBufferLength (AAX_CFieldIndex field)
{
    Calls().Record ("AddAudioBufferLength", field);
    return AddField (field, "buffer length", FieldKind::bufferLength);
}

AAX_Result HostComponentDescriptor::AddSampleRate (AAX_CFieldIndex field)
{
    Calls().Record ("AddSampleRate", field);
    // Fields such as the sample rate or the clock keep the kind other.
    return AddField (field, "sample rate");
}

AAX_Result HostComponentDescriptor::AddClock (AAX_CFieldIndex field)
{
    Calls().Record ("AddClock", field);
    return AddField (field, "clock");
}

AAX_Result HostComponentDescriptor::AddSideChainIn (AAX_CFieldIndex field)
{
    Calls().Record ("AddSideChainIn", field);
    return AddField (field, "side-chain in");
}

AAX_Result HostComponentDescriptor::AddDataInPort (AAX_CFieldIndex field, uint32_t packetSize,
                                                   AAX_EDataInPortType type)
{
    Calls().Record ("AddDataInPort", field, packetSize, int32_t (type));
    // The packet size goes into both the text and the field's size: a 4-byte port of any type but
    // queued reads "data-in port, 4 bytes, latest".
    return AddField (field, "data-in port, " + std::to_string (packetSize) + " bytes"
                                + (type == AAX_eDataInPortType_Queued ? ", queued" : ", latest"),
                     FieldKind::dataInPort, packetSize);
}

AAX_Result HostComponentDescriptor::AddAuxOutputStem (AAX_CFieldIndex field, int32_t stemFormat, const char* name)
{
    Calls().Record ("AddAuxOutputStem", field, stemFormat, name);
    // A null name shows as null through CallLog::Format.
    return AddField (field, "aux output stem " + CallLog::Format (name));
}

AAX_Result HostComponentDescriptor::AddPrivateData (AAX_CFieldIndex field, int32_t dataSize, uint32_t options)
{
    Calls().Record ("AddPrivateData", field, dataSize, options);
    // A negative private-data size is refused; otherwise it becomes the field's unsigned size.
    if (dataSize < 0)
        return resultBadArgument;

    return AddField (field, "private data, " + std::to_string (dataSize) + " bytes", FieldKind::privateData,
                     uint32_t (dataSize));
}

AAX_Result HostComponentDescriptor::AddDmaInstance (AAX_CFieldIndex field, AAX_IDma::EMode mode)
{
    Calls().Record ("AddDmaInstance", field, int32_t (mode));
    return AddField (field, "DMA instance");
}

AAX_Result HostComponentDescriptor::AddMIDINode (AAX_CFieldIndex field, AAX_EMIDINodeType nodeType,
                                                 const char* nodeName, uint32_t channelMask)
{
    Calls().Record ("AddMIDINode", field, int32_t (nodeType), nodeName, channelMask);
    return AddField (field, "MIDI node " + CallLog::Format (nodeName));
}

AAX_Result HostComponentDescriptor::AddProcessProc_Native (AAX_CProcessProc processProc, IACFUnknown* propertyMap,
                                                           AAX_CInstanceInitProc instanceInitProc,
                                                           AAX_CBackgroundProc backgroundProc, AAX_CSelector* procID)
{
    Calls().Record ("AddProcessProc_Native", reinterpret_cast<const void*> (processProc),
                    static_cast<const void*> (propertyMap), reinterpret_cast<const void*> (instanceInitProc),
                    reinterpret_cast<const void*> (backgroundProc));

    // Only the process procedure is required; instance init and background may be null.
    if (processProc == nullptr)
        return resultBadArgument;

    // The first accepted procedure gets 1 and the next 2; a refused one uses no id.
    const auto id = mNextProcID++;
    mProcessProcs.push_back ({ processProc, instanceInitProc, backgroundProc,
                               HostRef<HostPropertyMap> (HostObjectBase::FromUnknownAs<HostPropertyMap> (propertyMap)),
                               id });
    // The id is handed back only when the plug-in gave somewhere to write it.
    if (procID != nullptr)
        *procID = id;
    return resultSuccess;
}

AAX_Result HostComponentDescriptor::AddProcessProc_TI (const char* dllName, const char* processProcSymbol,
                                                       IACFUnknown* propertyMap, const char* instanceInitProcSymbol,
                                                       const char* backgroundProcSymbol, AAX_CSelector* procID)
{
    Calls().Record ("AddProcessProc_TI", dllName, processProcSymbol, static_cast<const void*> (propertyMap),
                    instanceInitProcSymbol, backgroundProcSymbol);

    // This host has no signal processors of its own.
    if (procID != nullptr)
        *procID = 0;
    // The id was set to 0 above and nothing is stored, so the plug-in learns the call is
    // unsupported.
    return resultUnsupported;
}

AAX_Result HostComponentDescriptor::AddMeters (AAX_CFieldIndex field, const AAX_CTypeID* meterIDs,
                                               uint32_t meterCount)
{
    Calls().Record ("AddMeters", field, meterCount);

    // A null id list is accepted only with a count of 0; the ids are not kept, only the count in
    // the text.
    if (meterIDs == nullptr && meterCount > 0)
        return resultBadArgument;

    return AddField (field, std::to_string (meterCount) + " meters");
}

AAX_Result HostComponentDescriptor::AddTemporaryData (AAX_CFieldIndex field, uint32_t dataElementSize)
{
    Calls().Record ("AddTemporaryData", field, dataElementSize);
    // Temporary data keeps the kind other; its element size appears only in the text.
    return AddField (field, "temporary data, " + std::to_string (dataElementSize) + " bytes");
}

/*
 * Declares the record a plug-in fills through the component descriptor interface, version 2 unless
 * told otherwise. Fields and ProcessProcs expose what was gathered, in call order. FieldKind and
 * the field sizes mark the fields a host must fill when running the component, while everything
 * else is kept only as text.
 */
#pragma once

#include "AAX_IACFComponentDescriptor.h"
#include "HostObject.h"
#include "HostPropertyMap.h"
#include "HostRef.h"

#include <string>
#include <vector>

// The host's record of one processing component: the fields of its
// processing context and its processing procedures.
class HostComponentDescriptor final : public HostObject<AAX_IACFComponentDescriptor_V2>
{
public:
    // What a field of the processing context holds, as far as a host running
    // the component needs to know.
    enum class FieldKind
    {
        // Everything without its own kind, such as the sample rate, the clock, meters or MIDI
        // nodes.
        other,
        audioIn,
        audioOut,
        bufferLength,
        // Comes with a size: the packet bytes.
        dataInPort,
        // Comes with a size: the byte count the plug-in asked for.
        privateData
    };

    struct Field
    {
        AAX_CFieldIndex index;
        std::string what; // such as "audio in" or "data-in port, 4 bytes"
        FieldKind kind = FieldKind::other;
        uint32_t size = 0; // bytes of a data-in port or of private data
    };

    // One accepted AddProcessProc_Native call; process is never null here, while the other
    // procedures may be.
    struct ProcessProc
    {
        AAX_CProcessProc process;
        AAX_CInstanceInitProc instanceInit;
        AAX_CBackgroundProc background;
        HostRef<HostPropertyMap> properties; // empty when the plug-in gave none
        // Counted from 1 per descriptor; the value handed back through procID.
        AAX_CSelector id;
    };

    // The version is passed to HostInterfaceVersions together with the V1 and V2 interface ids.
    explicit HostComponentDescriptor (int version = 2);

    AAX_Result Clear() override;
    AAX_Result AddReservedField (AAX_CFieldIndex field, uint32_t fieldType) override;
    AAX_Result AddAudioIn (AAX_CFieldIndex field) override;
    AAX_Result AddAudioOut (AAX_CFieldIndex field) override;
    AAX_Result AddAudioBufferLength (AAX_CFieldIndex field) override;
    AAX_Result AddSampleRate (AAX_CFieldIndex field) override;
    AAX_Result AddClock (AAX_CFieldIndex field) override;
    AAX_Result AddSideChainIn (AAX_CFieldIndex field) override;
    AAX_Result AddDataInPort (AAX_CFieldIndex field, uint32_t packetSize, AAX_EDataInPortType type) override;
    AAX_Result AddAuxOutputStem (AAX_CFieldIndex field, int32_t stemFormat, const char* name) override;
    AAX_Result AddPrivateData (AAX_CFieldIndex field, int32_t dataSize, uint32_t options) override;
    AAX_Result AddDmaInstance (AAX_CFieldIndex field, AAX_IDma::EMode mode) override;
    AAX_Result AddMIDINode (AAX_CFieldIndex field, AAX_EMIDINodeType nodeType, const char* nodeName,
                            uint32_t channelMask) override;
    AAX_Result AddProcessProc_Native (AAX_CProcessProc processProc, IACFUnknown* propertyMap,
                                      AAX_CInstanceInitProc instanceInitProc, AAX_CBackgroundProc backgroundProc,
                                      AAX_CSelector* procID) override;
    AAX_Result AddProcessProc_TI (const char* dllName, const char* processProcSymbol, IACFUnknown* propertyMap,
                                  const char* instanceInitProcSymbol, const char* backgroundProcSymbol,
                                  AAX_CSelector* procID) override;
    AAX_Result AddMeters (AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t meterCount) override;
    AAX_Result AddTemporaryData (AAX_CFieldIndex field, uint32_t dataElementSize) override;

    const std::vector<Field>& Fields() const { return mFields; }
    const std::vector<ProcessProc>& ProcessProcs() const { return mProcessProcs; }

private:
    // Shared by the Add methods: it logs nothing itself, refuses negative indices and appends.
    AAX_Result AddField (AAX_CFieldIndex field, std::string what, FieldKind kind = FieldKind::other, uint32_t size = 0);

    std::vector<Field> mFields;
    std::vector<ProcessProc> mProcessProcs;
    // Next procedure id, advanced only for accepted procedures; Clear does not reset it.
    AAX_CSelector mNextProcID = 1;
};

/*
 * Declares the host's descriptor of one processing component, in two versions. The plug-in adds
 * fields to the component's context, each under a field index. It then registers processing
 * procedures either as native function pointers or by symbol names with a library name. The second
 * version keeps every slot of the first and appends AddTemporaryData. A caller reaches that method
 * only through a pointer obtained with the second interface ID.
 */
#pragma once

#include "AAX_Result.h"
#include "AAX_Types.h"
#include "IACFUnknown.h"

// The host's description of one processing component: the fields of its
// processing context and its processing procedure.
class AAX_IACFComponentDescriptor : public IACFUnknown
{
public:
    virtual AAX_Result Clear() = 0;
    virtual AAX_Result AddReservedField (AAX_CFieldIndex field, uint32_t fieldType) = 0;
    virtual AAX_Result AddAudioIn (AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioOut (AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioBufferLength (AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddSampleRate (AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddClock (AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddSideChainIn (AAX_CFieldIndex field) = 0;
    // The packet size and port type are fixed here, when the port is described.
    virtual AAX_Result AddDataInPort (AAX_CFieldIndex field, uint32_t packetSize, AAX_EDataInPortType type) = 0;
    virtual AAX_Result AddAuxOutputStem (AAX_CFieldIndex field, int32_t stemFormat, const char* name) = 0;
    virtual AAX_Result AddPrivateData (AAX_CFieldIndex field, int32_t dataSize, uint32_t options) = 0;
    virtual AAX_Result AddDmaInstance (AAX_CFieldIndex field, AAX_IDma::EMode mode) = 0;
    virtual AAX_Result AddMIDINode (AAX_CFieldIndex field, AAX_EMIDINodeType nodeType,
                                    const char* nodeName, uint32_t channelMask) = 0;
    // Each procedure carries its own property map, so different procedures of one component can
    // have different properties. The init and background procedures travel with the process
    // procedure they belong to.
    virtual AAX_Result AddProcessProc_Native (AAX_CProcessProc processProc, IACFUnknown* propertyMap,
                                              AAX_CInstanceInitProc instanceInitProc,
                                              AAX_CBackgroundProc backgroundProc, AAX_CSelector* procID) = 0;
    // Works like AddProcessProc_Native, but the procedures are given as symbol strings together
    // with dllName instead of as addresses.
    virtual AAX_Result AddProcessProc_TI (const char* dllName, const char* processProcSymbol,
                                          IACFUnknown* propertyMap, const char* instanceInitProcSymbol,
                                          const char* backgroundProcSymbol, AAX_CSelector* procID) = 0;
    // meterIDs must point to meterCount IDs, and all of them share the one field.
    virtual AAX_Result AddMeters (AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t meterCount) = 0;

protected:
    // The destructor is protected, so the object cannot be deleted through this pointer. Release
    // it through IACFUnknown instead.
    ~AAX_IACFComponentDescriptor() = default;
};

// Extends the first version without moving any of its slots. This keeps a pointer of this type
// usable wherever the first version is expected.
class AAX_IACFComponentDescriptor_V2 : public AAX_IACFComponentDescriptor
{
public:
    virtual AAX_Result AddTemporaryData (AAX_CFieldIndex field, uint32_t dataElementSize) = 0;

protected:
    ~AAX_IACFComponentDescriptor_V2() = default;
};

// Names the object to create through the host's factory. The two interface IDs below each select
// one version of its methods.
inline constexpr _acfUID AAXCompID_AAXComponentDescriptor { 0x94872C3D, 0x95BC, 0x413D, { 0xD0, 0xDB, 0xD9, 0xB1, 0x2A, 0xAD, 0x0C, 0xCA } };
inline constexpr _acfUID IID_IAAXComponentDescriptorV1 { 0x96E42C2D, 0xE2BC, 0x51EF, { 0x61, 0xC7, 0x48, 0x99, 0x4A, 0xEB, 0x0C, 0xDA } };
inline constexpr _acfUID IID_IAAXComponentDescriptorV2 { 0x1895259E, 0xAAA9, 0x4F0F, { 0xA9, 0x85, 0x14, 0x98, 0x37, 0xB7, 0x6F, 0x89 } };

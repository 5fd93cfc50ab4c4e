/*
 * Declares the plug-in's side of a component descriptor. It offers the same field and procedure
 * calls as the host interface, flattened into one class that also includes AddTemporaryData. It
 * adds factories for property maps. Property maps travel as AAX_IPropertyMap rather than
 * IACFUnknown. GetIUnknown exposes the host object underneath.
 */
#pragma once

#include "AAX_IPropertyMap.h"
#include "AAX_Result.h"
#include "AAX_Types.h"

// One processing component of an effect as the plug-in describes it. The
// property maps it makes belong to it.
class AAX_IComponentDescriptor
{
public:
    // Public and virtual, unlike the host interfaces, so an implementation may be deleted through
    // this pointer.
    virtual ~AAX_IComponentDescriptor() = default;

    // Clears the fields and procedures added so far, leaving the descriptor to be filled again.
    virtual AAX_Result Clear() = 0;
    virtual AAX_Result AddAudioIn (AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioOut (AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioBufferLength (AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddSampleRate (AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddClock (AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddSideChainIn (AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddDataInPort (AAX_CFieldIndex field, uint32_t packetSize, AAX_EDataInPortType type) = 0;
    virtual AAX_Result AddAuxOutputStem (AAX_CFieldIndex field, int32_t stemFormat, const char* name) = 0;
    virtual AAX_Result AddPrivateData (AAX_CFieldIndex field, int32_t dataSize, uint32_t options) = 0;
    // Present here even though the host interface places it only in its second version.
    virtual AAX_Result AddTemporaryData (AAX_CFieldIndex field, uint32_t dataElementSize) = 0;
    virtual AAX_Result AddDmaInstance (AAX_CFieldIndex field, AAX_IDma::EMode mode) = 0;
    virtual AAX_Result AddMeters (AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t meterCount) = 0;
    virtual AAX_Result AddMIDINode (AAX_CFieldIndex field, AAX_EMIDINodeType nodeType, const char* nodeName,
                                    uint32_t channelMask) = 0;
    virtual AAX_Result AddReservedField (AAX_CFieldIndex field, uint32_t fieldType) = 0;
    // A map made here can then be filled and passed to one of the AddProcessProc calls.
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;
    // Makes a new map from source, so a shared set of properties can be varied for each procedure
    // without changing the original.
    virtual AAX_IPropertyMap* DuplicatePropertyMap (AAX_IPropertyMap* source) = 0;
    // Takes the plug-in's map type, where the host's method takes an IACFUnknown.
    virtual AAX_Result AddProcessProc_Native (AAX_CProcessProc processProc, AAX_IPropertyMap* properties,
                                              AAX_CInstanceInitProc instanceInitProc,
                                              AAX_CBackgroundProc backgroundProc, AAX_CSelector* procID) = 0;
    virtual AAX_Result AddProcessProc_TI (const char* dllName, const char* processProcSymbol,
                                          AAX_IPropertyMap* properties, const char* instanceInitProcSymbol,
                                          const char* backgroundProcSymbol, AAX_CSelector* procID) = 0;

    // The host object behind the descriptor, or null when the host made none.
    virtual IACFUnknown* GetIUnknown() const = 0;
};

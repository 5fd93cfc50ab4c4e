/*
 * Declares the data-model interface that the plug-in implements and the host calls for one effect
 * instance. Initialize receives the host's controller. After that the host reads and changes
 * parameters by string ID, and saves and restores state as typed chunks. Notifications, timers,
 * MIDI, curves and custom data blocks also pass through this interface. Version 2 adds hybrid
 * rendering and MIDI node updates. Version 3 adds the meter IDs and display range for curve data.
 */
#pragma once

#include "AAX_IString.h"
#include "AAX_Result.h"
#include "AAX_Types.h"
#include "IACFUnknown.h"

// Forward declarations are enough here, because these types appear only behind pointers.
class AAX_IParameter;
struct AAX_SPlugInChunk;

// The plug-in's data model object as the host calls it: parameters, chunks
// and notifications of one effect instance. The three versions share one
// virtual table.
class AAX_IACFEffectParameters : public IACFUnknown
{
public:
    // The controller arrives as a bare IACFUnknown. A caller must query it for a controller
    // interface ID before using its methods.
    virtual AAX_Result Initialize (IACFUnknown* controller) = 0;
    virtual AAX_Result Uninitialize() = 0;
    virtual AAX_Result NotificationReceived (AAX_CTypeID type, const void* data, uint32_t size) = 0;

    // Every parameter method below names its parameter by AAX_CParamID rather than by position.
    virtual AAX_Result GetNumberOfParameters (int32_t* count) const = 0;
    virtual AAX_Result GetMasterBypassParameter (AAX_IString* parameterID) const = 0;
    virtual AAX_Result GetParameterIsAutomatable (AAX_CParamID id, AAX_CBoolean* automatable) const = 0;
    virtual AAX_Result GetParameterNumberOfSteps (AAX_CParamID id, int32_t* steps) const = 0;
    virtual AAX_Result GetParameterName (AAX_CParamID id, AAX_IString* name) const = 0;
    // length caps the name, so the host can ask for a shortened form that fits its display.
    virtual AAX_Result GetParameterNameOfLength (AAX_CParamID id, AAX_IString* name, int32_t length) const = 0;
    virtual AAX_Result GetParameterDefaultNormalizedValue (AAX_CParamID id, double* value) const = 0;
    virtual AAX_Result SetParameterDefaultNormalizedValue (AAX_CParamID id, double value) = 0;
    virtual AAX_Result GetParameterType (AAX_CParamID id, AAX_EParameterType* type) const = 0;
    virtual AAX_Result GetParameterOrientation (AAX_CParamID id, AAX_EParameterOrientation* orientation) const = 0;
    // Hands out the plug-in's own parameter object through a double pointer. AAX_IParameter does
    // not derive from IACFUnknown, so this pointer carries no reference count.
    virtual AAX_Result GetParameter (AAX_CParamID id, AAX_IParameter** parameter) = 0;
    // This method and GetParameterIDFromIndex translate between a parameter's ID and its index.
    // They let the host walk parameters by number.
    virtual AAX_Result GetParameterIndex (AAX_CParamID id, int32_t* index) const = 0;
    virtual AAX_Result GetParameterIDFromIndex (int32_t index, AAX_IString* id) const = 0;
    virtual AAX_Result GetParameterValueInfo (AAX_CParamID id, int32_t selector, int32_t* value) const = 0;
    // The reverse of GetParameterStringFromValue: it parses text into a normalized value.
    virtual AAX_Result GetParameterValueFromString (AAX_CParamID id, double* value, const AAX_IString& text) const = 0;
    // maxLength bounds the text the call writes into text.
    virtual AAX_Result GetParameterStringFromValue (AAX_CParamID id, double value, AAX_IString* text,
                                                    int32_t maxLength) const = 0;
    virtual AAX_Result GetParameterValueString (AAX_CParamID id, AAX_IString* text, int32_t maxLength) const = 0;
    virtual AAX_Result GetParameterNormalizedValue (AAX_CParamID id, double* value) const = 0;
    // SetParameterNormalizedValue, TouchParameter and ReleaseParameter start a change. The
    // UpdateParameter calls below carry the host's side back in. This matches the post and touch
    // calls of the automation delegate.
    virtual AAX_Result SetParameterNormalizedValue (AAX_CParamID id, double value) = 0;
    // delta is added relative to the current normalized value, not taken as an absolute value.
    virtual AAX_Result SetParameterNormalizedRelative (AAX_CParamID id, double delta) = 0;
    virtual AAX_Result TouchParameter (AAX_CParamID id) = 0;
    virtual AAX_Result ReleaseParameter (AAX_CParamID id) = 0;
    virtual AAX_Result UpdateParameterTouch (AAX_CParamID id, AAX_CBoolean touched) = 0;
    // source tells the implementation where the update came from, so it can react differently to
    // each origin.
    virtual AAX_Result UpdateParameterNormalizedValue (AAX_CParamID id, double value, AAX_EUpdateSource source) = 0;
    virtual AAX_Result UpdateParameterNormalizedRelative (AAX_CParamID id, double delta) = 0;
    virtual AAX_Result GenerateCoefficients() = 0;
    // This call is const. It fills the caller's buffer data, size bytes long, for the given field
    // without changing the model.
    virtual AAX_Result ResetFieldData (AAX_CFieldIndex field, void* data, uint32_t size) const = 0;

    // Chunk calls give the count of chunks, the ID for each index, and the size for each ID.
    // GetChunkSize lets a caller size the AAX_SPlugInChunk storage that GetChunk then fills.
    virtual AAX_Result GetNumberOfChunks (int32_t* count) const = 0;
    virtual AAX_Result GetChunkIDFromIndex (int32_t index, AAX_CTypeID* chunkID) const = 0;
    virtual AAX_Result GetChunkSize (AAX_CTypeID chunkID, uint32_t* size) const = 0;
    virtual AAX_Result GetChunk (AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const = 0;
    virtual AAX_Result SetChunk (AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) = 0;
    // Writes its verdict to isEqual, so the host can compare a chunk with the active state without
    // restoring it.
    virtual AAX_Result CompareActiveChunk (const AAX_SPlugInChunk* chunk, AAX_CBoolean* isEqual) const = 0;
    virtual AAX_Result GetNumberOfChanges (int32_t* changes) const = 0;

    virtual AAX_Result TimerWakeup() = 0;
    // Maps count input values to count outputs for curveType. outValues must have room for count
    // floats.
    virtual AAX_Result GetCurveData (AAX_CTypeID curveType, const float* values, uint32_t count,
                                     float* outValues) const = 0;
    // size is the capacity of data, and sizeWritten receives how many bytes were actually written.
    virtual AAX_Result GetCustomData (AAX_CTypeID dataBlockID, uint32_t size, void* data,
                                      uint32_t* sizeWritten) const = 0;
    virtual AAX_Result SetCustomData (AAX_CTypeID dataBlockID, uint32_t size, const void* data) = 0;
    virtual AAX_Result DoMIDITransfers() = 0;

protected:
    // The destructor is protected, so lifetime goes only through reference counting.
    ~AAX_IACFEffectParameters() = default;
};

// The version-2 methods come after every version-1 slot. A host reaches them only through
// IID_IAAXEffectParametersV2.
class AAX_IACFEffectParameters_V2 : public AAX_IACFEffectParameters
{
public:
    virtual AAX_Result RenderAudio_Hybrid (AAX_SHybridRenderInfo* renderInfo) = 0;
    // The packet is passed by non-const reference, so the implementation may modify it.
    virtual AAX_Result UpdateMIDINodes (AAX_CFieldIndex field, AAX_CMidiPacket& packet) = 0;
    virtual AAX_Result UpdateControlMIDINodes (AAX_CTypeID nodeID, AAX_CMidiPacket& packet) = 0;

protected:
    ~AAX_IACFEffectParameters_V2() = default;
};

// The version-3 methods come after the version-2 slots. They are reached through
// IID_IAAXEffectParametersV3.
class AAX_IACFEffectParameters_V3 : public AAX_IACFEffectParameters_V2
{
public:
    virtual AAX_Result GetCurveDataMeterIds (AAX_CTypeID curveType, uint32_t* xMeterID, uint32_t* yMeterID) const = 0;
    // Writes the curve's x and y bounds through four out-pointers.
    virtual AAX_Result GetCurveDataDisplayRange (AAX_CTypeID curveType, float* xMin, float* xMax,
                                                 float* yMin, float* yMax) const = 0;

protected:
    ~AAX_IACFEffectParameters_V3() = default;
};

// Each ID selects one version's method layout through QueryInterface.
inline constexpr _acfUID IID_IAAXEffectParametersV1 { 0x964E333D, 0x334C, 0x533F, { 0xC2, 0xC7, 0x38, 0x34, 0xC3, 0xC2, 0x3E, 0x3E } };
inline constexpr _acfUID IID_IAAXEffectParametersV2 { 0xF1F47D06, 0x308F, 0x4CC5, { 0x9C, 0x7C, 0x50, 0xA8, 0x3F, 0x8A, 0xB8, 0x13 } };
inline constexpr _acfUID IID_IAAXEffectParametersV3 { 0xD2540E9D, 0x9163, 0x42BB, { 0xA6, 0xFD, 0x81, 0xE1, 0x0E, 0xA3, 0x24, 0x98 } };

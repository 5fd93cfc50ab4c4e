/*
 * Declares the controller the host hands to each effect instance, in three versions. Each version
 * appends methods to the one before it. Queries write their answer through pointer arguments
 * beside the returned status. SetSignalLatency, SetCycleCount and PostPacket push values and data
 * to the host. A holder of the first version must ask with IID_IAAXControllerV2 or V3 to reach
 * notifications, the host name, hybrid latency, the target platform and the AudioSuite flag.
 */
#pragma once

#include "AAX_IString.h"
#include "AAX_Properties.h"
#include "AAX_Result.h"
#include "AAX_Types.h"
#include "IACFUnknown.h"

// The host's controller of one effect instance: its context, packets,
// latency, meters and notifications.
class AAX_IACFController : public IACFUnknown
{
public:
    virtual AAX_Result GetEffectID (AAX_IString* effectID) = 0;
    virtual AAX_Result GetSampleRate (float* sampleRate) = 0;
    virtual AAX_Result GetInputStemFormat (AAX_EStemFormat* stemFormat) = 0;
    virtual AAX_Result GetOutputStemFormat (AAX_EStemFormat* stemFormat) = 0;
    virtual AAX_Result GetSignalLatency (int32_t* samples) = 0;
    virtual AAX_Result GetCycleCount (AAX_EProperty whichCycleCount, int32_t* cycles) = 0;
    virtual AAX_Result GetTODLocation (int64_t* location) = 0;
    virtual AAX_Result SetSignalLatency (int32_t samples) = 0;
    // whichCycleCounts and cycles are parallel arrays of count entries. Entry i names a
    // cycle-count property and gives its value.
    virtual AAX_Result SetCycleCount (AAX_EProperty* whichCycleCounts, int32_t* cycles, int32_t count) = 0;
    // port is a field index of the same kind that the component descriptor's AddDataInPort takes.
    // payloadSize is the byte length of payload.
    virtual AAX_Result PostPacket (AAX_CFieldIndex port, const void* payload, uint32_t payloadSize) = 0;
    // Meter calls take a meter ID. Peak and clip state each have their own clear call, so either
    // can be reset without the other.
    virtual AAX_Result GetCurrentMeterValue (AAX_CTypeID meterID, float* value) = 0;
    virtual AAX_Result GetMeterPeakValue (AAX_CTypeID meterID, float* value) = 0;
    virtual AAX_Result ClearMeterPeakValue (AAX_CTypeID meterID) = 0;
    virtual AAX_Result GetMeterClipped (AAX_CTypeID meterID, AAX_CBoolean* clipped) = 0;
    virtual AAX_Result ClearMeterClipped (AAX_CTypeID meterID) = 0;
    virtual AAX_Result GetMeterCount (uint32_t* count) = 0;
    virtual AAX_Result GetNextMIDIPacket (AAX_CFieldIndex* port, AAX_CMidiPacket* packet) = 0;

protected:
    // The destructor is protected, so lifetime goes only through IACFUnknown's reference counting.
    ~AAX_IACFController() = default;
};

// Appends its methods after every slot of the first version. Calling them needs a pointer obtained
// with IID_IAAXControllerV2.
class AAX_IACFController_V2 : public AAX_IACFController
{
public:
    virtual AAX_Result SendNotification (AAX_CTypeID type, const void* data, uint32_t size) = 0;
    virtual AAX_Result GetHybridSignalLatency (int32_t* samples) = 0;
    virtual AAX_Result GetCurrentAutomationTimestamp (int64_t* timestamp) = 0;
    virtual AAX_Result GetHostName (AAX_IString* name) = 0;

protected:
    ~AAX_IACFController_V2() = default;
};

// The third version appends after the second in the same way, so a V3 pointer also serves every V1
// and V2 call.
class AAX_IACFController_V3 : public AAX_IACFController_V2
{
public:
    virtual AAX_Result GetPlugInTargetPlatform (AAX_CTargetPlatform* platform) = 0;
    virtual AAX_Result GetIsAudioSuite (AAX_CBoolean* isAudioSuite) = 0;

protected:
    ~AAX_IACFController_V3() = default;
};

// Each ID names one version's method layout. Passing it to QueryInterface yields a pointer of that
// version.
inline constexpr _acfUID IID_IAAXControllerV1 { 0x9D5E3E3D, 0x52DC, 0x5EFB, { 0x20, 0x18, 0xDE, 0x1D, 0xE2, 0xE6, 0x3F, 0x4E } };
inline constexpr _acfUID IID_IAAXControllerV2 { 0x4C59AA0E, 0xD7C0, 0x4205, { 0x8B, 0x6C, 0x32, 0x46, 0x8D, 0x42, 0xD2, 0x02 } };
inline constexpr _acfUID IID_IAAXControllerV3 { 0xDD6F168C, 0xDA86, 0x44F8, { 0xB8, 0x64, 0xD6, 0xCD, 0x22, 0x19, 0x26, 0xE7 } };

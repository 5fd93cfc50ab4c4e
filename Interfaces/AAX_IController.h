/*
 * Declares the plug-in's side of the host controller as one flat class covering all three host
 * versions. Methods that only ask for information are const. Results come back through pointer
 * arguments beside the returned status.
 */
#pragma once

#include "AAX_IString.h"
#include "AAX_Properties.h"
#include "AAX_Result.h"
#include "AAX_Types.h"

// The host's controller of one effect instance as the plug-in sees it.
class AAX_IController
{
public:
    // Public and virtual, so an implementation may be deleted through this pointer.
    virtual ~AAX_IController() = default;

    virtual AAX_Result GetEffectID (AAX_IString* effectID) const = 0;
    virtual AAX_Result GetSampleRate (float* sampleRate) const = 0;
    virtual AAX_Result GetInputStemFormat (AAX_EStemFormat* stemFormat) const = 0;
    virtual AAX_Result GetOutputStemFormat (AAX_EStemFormat* stemFormat) const = 0;
    virtual AAX_Result GetSignalLatency (int32_t* samples) const = 0;
    virtual AAX_Result GetCycleCount (AAX_EProperty whichCycleCount, int32_t* cycles) const = 0;
    virtual AAX_Result GetTODLocation (int64_t* location) const = 0;
    virtual AAX_Result SetSignalLatency (int32_t samples) = 0;
    virtual AAX_Result SetCycleCount (AAX_EProperty* whichCycleCounts, int32_t* cycles, int32_t count) = 0;
    virtual AAX_Result PostPacket (AAX_CFieldIndex port, const void* payload, uint32_t payloadSize) = 0;
    // Comes from the second host version, yet is declared here as a plain member next to the first
    // version's calls.
    virtual AAX_Result SendNotification (AAX_CTypeID type, const void* data, uint32_t size) = 0;
    virtual AAX_Result GetCurrentMeterValue (AAX_CTypeID meterID, float* value) const = 0;
    virtual AAX_Result GetMeterPeakValue (AAX_CTypeID meterID, float* value) const = 0;
    // Both clear calls are const because they change no state of this object itself, only the
    // host's meter state.
    virtual AAX_Result ClearMeterPeakValue (AAX_CTypeID meterID) const = 0;
    virtual AAX_Result GetMeterCount (uint32_t* count) const = 0;
    virtual AAX_Result GetMeterClipped (AAX_CTypeID meterID, AAX_CBoolean* clipped) const = 0;
    virtual AAX_Result ClearMeterClipped (AAX_CTypeID meterID) const = 0;
    virtual AAX_Result GetNextMIDIPacket (AAX_CFieldIndex* port, AAX_CMidiPacket* packet) = 0;
    // These calls and the ones below come from the second and third host versions. Every concrete
    // implementation of this class must still provide them.
    virtual AAX_Result GetHybridSignalLatency (int32_t* samples) const = 0;
    virtual AAX_Result GetCurrentAutomationTimestamp (int64_t* timestamp) const = 0;
    virtual AAX_Result GetHostName (AAX_IString* name) const = 0;
    virtual AAX_Result GetPlugInTargetPlatform (AAX_CTargetPlatform* platform) const = 0;
    virtual AAX_Result GetIsAudioSuite (AAX_CBoolean* isAudioSuite) const = 0;
};

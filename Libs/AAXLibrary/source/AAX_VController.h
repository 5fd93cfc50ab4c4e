/*
 * Declares the controller proxy. Its only state is the three host interface versions queried at
 * construction, and each operation reads the one version it needs.
 */
#pragma once

#include "AAX_IACFController.h"
#include "AAX_IController.h"
#include "ACFPtr.h"

// The host's controller of one effect instance. Operations of version 1 answer
// resultNullObject when the host lacks it, those of versions 2 and 3
// resultUnsupported.
class AAX_VController : public AAX_IController
{
public:
    // A null host object is accepted and leaves every version absent.
    explicit AAX_VController (IACFUnknown* hostUnknown);
    ~AAX_VController() override;

    AAX_Result GetEffectID (AAX_IString* effectID) const override;
    AAX_Result GetSampleRate (float* sampleRate) const override;
    AAX_Result GetInputStemFormat (AAX_EStemFormat* stemFormat) const override;
    AAX_Result GetOutputStemFormat (AAX_EStemFormat* stemFormat) const override;
    AAX_Result GetSignalLatency (int32_t* samples) const override;
    AAX_Result GetCycleCount (AAX_EProperty whichCycleCount, int32_t* cycles) const override;
    AAX_Result GetTODLocation (int64_t* location) const override;
    AAX_Result SetSignalLatency (int32_t samples) override;
    AAX_Result SetCycleCount (AAX_EProperty* whichCycleCounts, int32_t* cycles, int32_t count) override;
    AAX_Result PostPacket (AAX_CFieldIndex port, const void* payload, uint32_t payloadSize) override;
    // Needs version 2, unlike the other setters and posts here.
    AAX_Result SendNotification (AAX_CTypeID type, const void* data, uint32_t size) override;
    AAX_Result GetCurrentMeterValue (AAX_CTypeID meterID, float* value) const override;
    AAX_Result GetMeterPeakValue (AAX_CTypeID meterID, float* value) const override;
    AAX_Result ClearMeterPeakValue (AAX_CTypeID meterID) const override;
    AAX_Result GetMeterCount (uint32_t* count) const override;
    AAX_Result GetMeterClipped (AAX_CTypeID meterID, AAX_CBoolean* clipped) const override;
    AAX_Result ClearMeterClipped (AAX_CTypeID meterID) const override;
    // Not const, unlike the meter getters; on a missing interface, both port and packet are
    // cleared.
    AAX_Result GetNextMIDIPacket (AAX_CFieldIndex* port, AAX_CMidiPacket* packet) override;
    // This and the next two need version 2, and they answer resultUnsupported without it.
    AAX_Result GetHybridSignalLatency (int32_t* samples) const override;
    AAX_Result GetCurrentAutomationTimestamp (int64_t* timestamp) const override;
    AAX_Result GetHostName (AAX_IString* name) const override;
    // This and the next need version 3.
    AAX_Result GetPlugInTargetPlatform (AAX_CTargetPlatform* platform) const override;
    AAX_Result GetIsAudioSuite (AAX_CBoolean* isAudioSuite) const override;

private:
    // Released from the newest version to the oldest.
    ACFPtr<AAX_IACFController> mIController;
    // Queried from the host object independently of mIController, so it may be present while
    // version 1 is absent.
    ACFPtr<AAX_IACFController_V2> mIControllerV2;
    // Independent of both earlier versions in the same way; only GetPlugInTargetPlatform and
    // GetIsAudioSuite read it.
    ACFPtr<AAX_IACFController_V3> mIControllerV3;
};

#pragma once

#include "AAX_IACFController.h"
#include "HostObject.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// What the host's controller tells an effect instance about its setting.
struct HostControllerContext
{
    std::string effectID = "com.tamsel.velmora";
    float sampleRate = 48000.0f;
    AAX_EStemFormat inputStemFormat = AAX_eStemFormat_Stereo;
    AAX_EStemFormat outputStemFormat = AAX_eStemFormat_Stereo;
    std::string hostName = "AAX host stand-in";
};

// The host's controller of one effect instance: it tells the instance its
// context and records what the instance posts.
class HostController final : public HostObject<AAX_IACFController_V3>
{
public:
    explicit HostController (int version = 3, HostControllerContext context = {});

    AAX_Result GetEffectID (AAX_IString* effectID) override;
    AAX_Result GetSampleRate (float* sampleRate) override;
    AAX_Result GetInputStemFormat (AAX_EStemFormat* stemFormat) override;
    AAX_Result GetOutputStemFormat (AAX_EStemFormat* stemFormat) override;
    AAX_Result GetSignalLatency (int32_t* samples) override;
    AAX_Result GetCycleCount (AAX_EProperty whichCycleCount, int32_t* cycles) override;
    AAX_Result GetTODLocation (int64_t* location) override;
    AAX_Result SetSignalLatency (int32_t samples) override;
    AAX_Result SetCycleCount (AAX_EProperty* whichCycleCounts, int32_t* cycles, int32_t count) override;
    AAX_Result PostPacket (AAX_CFieldIndex port, const void* payload, uint32_t payloadSize) override;
    AAX_Result GetCurrentMeterValue (AAX_CTypeID meterID, float* value) override;
    AAX_Result GetMeterPeakValue (AAX_CTypeID meterID, float* value) override;
    AAX_Result ClearMeterPeakValue (AAX_CTypeID meterID) override;
    AAX_Result GetMeterClipped (AAX_CTypeID meterID, AAX_CBoolean* clipped) override;
    AAX_Result ClearMeterClipped (AAX_CTypeID meterID) override;
    AAX_Result GetMeterCount (uint32_t* count) override;
    AAX_Result GetNextMIDIPacket (AAX_CFieldIndex* port, AAX_CMidiPacket* packet) override;
    AAX_Result SendNotification (AAX_CTypeID type, const void* data, uint32_t size) override;
    AAX_Result GetHybridSignalLatency (int32_t* samples) override;
    AAX_Result GetCurrentAutomationTimestamp (int64_t* timestamp) override;
    AAX_Result GetHostName (AAX_IString* name) override;
    AAX_Result GetPlugInTargetPlatform (AAX_CTargetPlatform* platform) override;
    AAX_Result GetIsAudioSuite (AAX_CBoolean* isAudioSuite) override;

    int32_t SignalLatency() const { return mSignalLatency; }

    // Copies at most `size` bytes of the payload last posted to a data-in port
    // into `destination`, without allocating, for the host's audio thread;
    // false when none was posted.
    bool CopyLatestPacket (AAX_CFieldIndex port, void* destination, size_t size) const;

private:
    const HostControllerContext mContext;
    int32_t mSignalLatency = 0;

    mutable std::mutex mPacketLock;
    std::map<AAX_CFieldIndex, std::vector<uint8_t>> mLatestPackets;
};

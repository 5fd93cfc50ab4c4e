/*
 * Implements the controller an effect instance queries. Every method first logs its name and
 * arguments, then answers from the fixed context given at construction, from state the instance
 * set, or with zero. Signal latency and posted packets are the only state the instance can change.
 * Packets are stored per port under a mutex, so the audio thread can copy the latest one through
 * CopyLatestPacket while the instance posts. Meters, cycle counts, MIDI and notifications are
 * logged but otherwise have no effect.
 */
#include "HostController.h"

#include "HostAnswer.h"

#include <algorithm>
#include <cstring>

HostController::HostController (int version, HostControllerContext context)
    : HostObject (HostInterfaceVersions (version, { IID_IAAXControllerV1, IID_IAAXControllerV2, IID_IAAXControllerV3 })),
      mContext (std::move (context))
{
}

AAX_Result HostController::GetEffectID (AAX_IString* effectID)
{
    Calls().Record ("GetEffectID");
    return HostAnswer (effectID, mContext.effectID);
}

AAX_Result HostController::GetSampleRate (float* sampleRate)
{
    Calls().Record ("GetSampleRate");
    return HostAnswer (sampleRate, mContext.sampleRate);
}

AAX_Result HostController::GetInputStemFormat (AAX_EStemFormat* stemFormat)
{
    Calls().Record ("GetInputStemFormat");
    return HostAnswer (stemFormat, mContext.inputStemFormat);
}

AAX_Result HostController::GetOutputStemFormat (AAX_EStemFormat* stemFormat)
{
    Calls().Record ("GetOutputStemFormat");
    return HostAnswer (stemFormat, mContext.outputStemFormat);
}

AAX_Result HostController::GetSignalLatency (int32_t* samples)
{
    Calls().Record ("GetSignalLatency");
    // Answers the latest value passed to SetSignalLatency, or 0 before any call.
    return HostAnswer (samples, mSignalLatency);
}

AAX_Result HostController::GetCycleCount (AAX_EProperty whichCycleCount, int32_t* cycles)
{
    Calls().Record ("GetCycleCount", int32_t (whichCycleCount));
    // Every cycle count answers 0, whichever property is asked for.
    return HostAnswer (cycles, 0);
}

AAX_Result HostController::GetTODLocation (int64_t* location)
{
    Calls().Record ("GetTODLocation");
    return HostAnswer (location, 0);
}

AAX_Result HostController::SetSignalLatency (int32_t samples)
{
    Calls().Record ("SetSignalLatency", samples);
    mSignalLatency = samples;
    return resultSuccess;
}

AAX_Result HostController::SetCycleCount (AAX_EProperty* whichCycleCounts, int32_t* cycles, int32_t count)
{
    // The pointers themselves are logged, not the values they point to, and nothing is kept.
    Calls().Record ("SetCycleCount", static_cast<const void*> (whichCycleCounts), static_cast<const void*> (cycles),
                    count);
    return resultSuccess;
}

AAX_Result HostController::PostPacket (AAX_CFieldIndex port, const void* payload, uint32_t payloadSize)
{
    Calls().Record ("PostPacket", port, CallLog::Bytes (payload, payloadSize));

    // A null payload is accepted only with size 0; the port then gets an empty stored packet.
    if (payload == nullptr && payloadSize > 0)
        return resultBadArgument;

    // The port's data for the blocks that follow.
    const auto* bytes = static_cast<const uint8_t*> (payload);
    const std::lock_guard<std::mutex> hold (mPacketLock);
    // Each post replaces the port's previous payload, so only the most recent one is delivered;
    // the lock pairs with the one in CopyLatestPacket.
    mLatestPackets[port].assign (bytes, bytes + payloadSize);
    return resultSuccess;
}

bool HostController::CopyLatestPacket (AAX_CFieldIndex port, void* destination, size_t size) const
{
    const std::lock_guard<std::mutex> hold (mPacketLock);
    const auto found = mLatestPackets.find (port);
    if (found == mLatestPackets.end())
        return false;

    // A port posted with an empty payload still answers true, but leaves the destination
    // untouched.
    if (! found->second.empty())
        std::memcpy (destination, found->second.data(), std::min (size, found->second.size()));
    return true;
}

AAX_Result HostController::GetCurrentMeterValue (AAX_CTypeID meterID, float* value)
{
    Calls().Record ("GetCurrentMeterValue", meterID);
    // Meters are never driven, so every reading here is 0.
    return HostAnswer (value, 0.0f);
}

AAX_Result HostController::GetMeterPeakValue (AAX_CTypeID meterID, float* value)
{
    Calls().Record ("GetMeterPeakValue", meterID);
    return HostAnswer (value, 0.0f);
}

AAX_Result HostController::ClearMeterPeakValue (AAX_CTypeID meterID)
{
    Calls().Record ("ClearMeterPeakValue", meterID);
    return resultSuccess;
}

AAX_Result HostController::GetMeterClipped (AAX_CTypeID meterID, AAX_CBoolean* clipped)
{
    Calls().Record ("GetMeterClipped", meterID);
    return HostAnswer (clipped, 0);
}

AAX_Result HostController::ClearMeterClipped (AAX_CTypeID meterID)
{
    Calls().Record ("ClearMeterClipped", meterID);
    return resultSuccess;
}

AAX_Result HostController::GetMeterCount (uint32_t* count)
{
    Calls().Record ("GetMeterCount");
    return HostAnswer (count, 0);
}

AAX_Result HostController::GetNextMIDIPacket (AAX_CFieldIndex* port, AAX_CMidiPacket* packet)
{
    Calls().Record ("GetNextMIDIPacket");

    // This host sends no MIDI.
    if (port != nullptr)
        *port = 0;
    if (packet != nullptr)
        *packet = {};
    // The outputs are cleared even though the call reports no packet, so a caller ignoring the
    // result reads a zeroed packet on port 0.
    return resultUnsupported;
}

AAX_Result HostController::SendNotification (AAX_CTypeID type, const void* data, uint32_t size)
{
    Calls().Record ("SendNotification", type, CallLog::Bytes (data, size));
    return resultSuccess;
}

AAX_Result HostController::GetHybridSignalLatency (int32_t* samples)
{
    Calls().Record ("GetHybridSignalLatency");
    return HostAnswer (samples, 0);
}

AAX_Result HostController::GetCurrentAutomationTimestamp (int64_t* timestamp)
{
    Calls().Record ("GetCurrentAutomationTimestamp");
    return HostAnswer (timestamp, 0);
}

AAX_Result HostController::GetHostName (AAX_IString* name)
{
    Calls().Record ("GetHostName");
    return HostAnswer (name, mContext.hostName);
}

AAX_Result HostController::GetPlugInTargetPlatform (AAX_CTargetPlatform* platform)
{
    Calls().Record ("GetPlugInTargetPlatform");
    return HostAnswer (platform, 1); // native processing
}

AAX_Result HostController::GetIsAudioSuite (AAX_CBoolean* isAudioSuite)
{
    Calls().Record ("GetIsAudioSuite");
    return HostAnswer (isAudioSuite, 0);
}

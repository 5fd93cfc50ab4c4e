/*
 * Passes an effect instance's queries and requests to the host controller, picking the interface
 * version each operation needs. Three versions are queried separately from the host object at
 * construction, so any of them can be present without the others. Getters that find their
 * interface missing use AAX_AnswerMissingInterface to fill every output pointer with a zero value
 * or the empty text before answering. Setters and posts just answer the failure code. A missing
 * version 1 answers resultNullObject, and a missing version 2 or 3 answers resultUnsupported.
 */
#include "AAX_VController.h"

#include "AAX_MissingInterface.h"

AAX_VController::AAX_VController (IACFUnknown* hostUnknown)
{
    // With no host object, all three pointers stay empty, and every operation takes its
    // missing-interface path.
    if (hostUnknown == nullptr)
        return;

    // Each query goes to the host object itself rather than to the version 1 interface, so a host
    // offering only version 2 still serves SendNotification and the other version 2 calls.
    mIController.QueryFrom (*hostUnknown, IID_IAAXControllerV1);
    mIControllerV2.QueryFrom (*hostUnknown, IID_IAAXControllerV2);
    mIControllerV3.QueryFrom (*hostUnknown, IID_IAAXControllerV3);
}

AAX_VController::~AAX_VController() = default;

AAX_Result AAX_VController::GetEffectID (AAX_IString* effectID) const
{
    // On the missing path, effectID is set to the empty text through the string overload of
    // AAX_ClearOutput, not to a zero value.
    if (! mIController)
        return AAX_AnswerMissingInterface (resultNullObject, effectID);
    return mIController->GetEffectID (effectID);
}

AAX_Result AAX_VController::GetSampleRate (float* sampleRate) const
{
    if (! mIController)
        return AAX_AnswerMissingInterface (resultNullObject, sampleRate);
    return mIController->GetSampleRate (sampleRate);
}

AAX_Result AAX_VController::GetInputStemFormat (AAX_EStemFormat* stemFormat) const
{
    if (! mIController)
        return AAX_AnswerMissingInterface (resultNullObject, stemFormat);
    return mIController->GetInputStemFormat (stemFormat);
}

AAX_Result AAX_VController::GetOutputStemFormat (AAX_EStemFormat* stemFormat) const
{
    if (! mIController)
        return AAX_AnswerMissingInterface (resultNullObject, stemFormat);
    return mIController->GetOutputStemFormat (stemFormat);
}

AAX_Result AAX_VController::GetSignalLatency (int32_t* samples) const
{
    if (! mIController)
        return AAX_AnswerMissingInterface (resultNullObject, samples);
    return mIController->GetSignalLatency (samples);
}

AAX_Result AAX_VController::GetCycleCount (AAX_EProperty whichCycleCount, int32_t* cycles) const
{
    if (! mIController)
        return AAX_AnswerMissingInterface (resultNullObject, cycles);
    return mIController->GetCycleCount (whichCycleCount, cycles);
}

AAX_Result AAX_VController::GetTODLocation (int64_t* location) const
{
    if (! mIController)
        return AAX_AnswerMissingInterface (resultNullObject, location);
    return mIController->GetTODLocation (location);
}

AAX_Result AAX_VController::SetSignalLatency (int32_t samples)
{
    if (! mIController)
        return resultNullObject;
    return mIController->SetSignalLatency (samples);
}

// The arrays and the count are forwarded unchanged; any length agreement between them is left to
// the host.
AAX_Result AAX_VController::SetCycleCount (AAX_EProperty* whichCycleCounts, int32_t* cycles, int32_t count)
{
    if (! mIController)
        return resultNullObject;
    return mIController->SetCycleCount (whichCycleCounts, cycles, count);
}

AAX_Result AAX_VController::PostPacket (AAX_CFieldIndex port, const void* payload, uint32_t payloadSize)
{
    if (! mIController)
        return resultNullObject;
    return mIController->PostPacket (port, payload, payloadSize);
}

// Unlike its neighbours, this send needs version 2, and without it the call answers
// resultUnsupported, not resultNullObject.
AAX_Result AAX_VController::SendNotification (AAX_CTypeID type, const void* data, uint32_t size)
{
    if (! mIControllerV2)
        return resultUnsupported;
    return mIControllerV2->SendNotification (type, data, size);
}

AAX_Result AAX_VController::GetCurrentMeterValue (AAX_CTypeID meterID, float* value) const
{
    if (! mIController)
        return AAX_AnswerMissingInterface (resultNullObject, value);
    return mIController->GetCurrentMeterValue (meterID, value);
}

AAX_Result AAX_VController::GetMeterPeakValue (AAX_CTypeID meterID, float* value) const
{
    if (! mIController)
        return AAX_AnswerMissingInterface (resultNullObject, value);
    return mIController->GetMeterPeakValue (meterID, value);
}

// Const like the getters, yet it asks the host to reset the stored peak.
AAX_Result AAX_VController::ClearMeterPeakValue (AAX_CTypeID meterID) const
{
    if (! mIController)
        return resultNullObject;
    return mIController->ClearMeterPeakValue (meterID);
}

AAX_Result AAX_VController::GetMeterCount (uint32_t* count) const
{
    if (! mIController)
        return AAX_AnswerMissingInterface (resultNullObject, count);
    return mIController->GetMeterCount (count);
}

AAX_Result AAX_VController::GetMeterClipped (AAX_CTypeID meterID, AAX_CBoolean* clipped) const
{
    if (! mIController)
        return AAX_AnswerMissingInterface (resultNullObject, clipped);
    return mIController->GetMeterClipped (meterID, clipped);
}

AAX_Result AAX_VController::ClearMeterClipped (AAX_CTypeID meterID) const
{
    if (! mIController)
        return resultNullObject;
    return mIController->ClearMeterClipped (meterID);
}

AAX_Result AAX_VController::GetNextMIDIPacket (AAX_CFieldIndex* port, AAX_CMidiPacket* packet)
{
    // Both outputs are cleared on the missing path: port to zero and packet to a value-initialized
    // packet.
    if (! mIController)
        return AAX_AnswerMissingInterface (resultNullObject, port, packet);
    return mIController->GetNextMIDIPacket (port, packet);
}

AAX_Result AAX_VController::GetHybridSignalLatency (int32_t* samples) const
{
    // Version 2 getters clear their output the same way but answer resultUnsupported.
    if (! mIControllerV2)
        return AAX_AnswerMissingInterface (resultUnsupported, samples);
    return mIControllerV2->GetHybridSignalLatency (samples);
}

AAX_Result AAX_VController::GetCurrentAutomationTimestamp (int64_t* timestamp) const
{
    if (! mIControllerV2)
        return AAX_AnswerMissingInterface (resultUnsupported, timestamp);
    return mIControllerV2->GetCurrentAutomationTimestamp (timestamp);
}

// A missing version 2 leaves name holding the empty text.
AAX_Result AAX_VController::GetHostName (AAX_IString* name) const
{
    if (! mIControllerV2)
        return AAX_AnswerMissingInterface (resultUnsupported, name);
    return mIControllerV2->GetHostName (name);
}

AAX_Result AAX_VController::GetPlugInTargetPlatform (AAX_CTargetPlatform* platform) const
{
    // Version 3 is tested on its own, so a host offering version 3 without version 2 still answers
    // here.
    if (! mIControllerV3)
        return AAX_AnswerMissingInterface (resultUnsupported, platform);
    return mIControllerV3->GetPlugInTargetPlatform (platform);
}

AAX_Result AAX_VController::GetIsAudioSuite (AAX_CBoolean* isAudioSuite) const
{
    if (! mIControllerV3)
        return AAX_AnswerMissingInterface (resultUnsupported, isAudioSuite);
    return mIControllerV3->GetIsAudioSuite (isAudioSuite);
}

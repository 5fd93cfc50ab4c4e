/*
 * Declares the transport adapter that implements AAX_ITransport over the host's ACF transport
 * interfaces, holding one smart pointer per interface version. Every query is const, reports
 * through out-pointers and returns an AAX_Result.
 */
#pragma once

#include "AAX_IACFTransport.h"
#include "AAX_ITransport.h"
#include "ACFPtr.h"

// The host's transport: tempo, meter and timeline. Operations of version 1
// answer resultNullObject when the host lacks it, those of version 2
// resultUnsupported.
class AAX_VTransport : public AAX_ITransport
{
public:
    // Accepts a null host unknown, which leaves both interface pointers empty.
    explicit AAX_VTransport (IACFUnknown* hostUnknown);
    ~AAX_VTransport() override;

    AAX_Result GetCurrentTempo (double* bpm) const override;
    AAX_Result GetCurrentMeter (int32_t* numerator, int32_t* denominator) const override;
    AAX_Result IsTransportPlaying (bool* isPlaying) const override;
    AAX_Result GetCurrentTickPosition (int64_t* ticks) const override;
    AAX_Result GetCurrentLoopPosition (bool* looping, int64_t* loopStartTick, int64_t* loopEndTick) const override;
    AAX_Result GetCurrentNativeSampleLocation (int64_t* sampleLocation) const override;
    AAX_Result GetCustomTickPosition (int64_t* ticks, int64_t sampleLocation) const override;
    // sampleLocation selects the position to convert; the three pointers receive the result.
    AAX_Result GetBarBeatPosition (int32_t* bars, int32_t* beats, int64_t* displayTicks, int64_t sampleLocation) const override;
    AAX_Result GetTicksPerQuarter (uint32_t* ticks) const override;
    AAX_Result GetCurrentTicksPerBeat (uint32_t* ticks) const override;
    AAX_Result GetTimelineSelectionStartPosition (int64_t* sampleLocation) const override;
    AAX_Result GetTimeCodeInfo (AAX_EFrameRate* frameRate, int32_t* offset) const override;
    AAX_Result GetFeetFramesInfo (AAX_EFeetFramesRate* feetFramesRate, int64_t* offset) const override;
    AAX_Result IsMetronomeEnabled (int32_t* isEnabled) const override;

private:
    // Released from the newest version to the oldest.
    ACFPtr<AAX_IACFTransport> mITransport;
    // May be set while mITransport is empty, since each version is queried from the host on its
    // own.
    ACFPtr<AAX_IACFTransport_V2> mITransportV2;
};

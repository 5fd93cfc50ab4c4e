/*
 * Declares the host's transport, whose fixed answers come from the two constants below and from
 * literal values in the implementation.
 */
#pragma once

#include "AAX_IACFTransport.h"
#include "HostObject.h"

// The host's transport: a stopped timeline at the start, in 4/4 at 120 beats
// per minute.
class HostTransport final : public HostObject<AAX_IACFTransport_V2>
{
public:
    // Version 1 offers only the V1 identifier, 2 offers V1 and V2, and 0 offers none. Values above
    // 2 still offer both, since the list holds just two.
    explicit HostTransport (int version = 2);

    AAX_Result GetCurrentTempo (double* bpm) override;
    AAX_Result GetCurrentMeter (int32_t* numerator, int32_t* denominator) override;
    AAX_Result IsTransportPlaying (bool* isPlaying) override;
    AAX_Result GetCurrentTickPosition (int64_t* ticks) override;
    AAX_Result GetCurrentLoopPosition (bool* looping, int64_t* loopStartTick, int64_t* loopEndTick) override;
    AAX_Result GetCurrentNativeSampleLocation (int64_t* sampleLocation) override;
    AAX_Result GetCustomTickPosition (int64_t* ticks, int64_t sampleLocation) override;
    AAX_Result GetBarBeatPosition (int32_t* bars, int32_t* beats, int64_t* displayTicks,
                                   int64_t sampleLocation) override;
    AAX_Result GetTicksPerQuarter (uint32_t* ticks) override;
    AAX_Result GetCurrentTicksPerBeat (uint32_t* ticks) override;
    AAX_Result GetTimelineSelectionStartPosition (int64_t* sampleLocation) override;
    AAX_Result GetTimeCodeInfo (AAX_EFrameRate* frameRate, int32_t* offset) override;
    AAX_Result GetFeetFramesInfo (AAX_EFeetFramesRate* feetFramesRate, int64_t* offset) override;
    AAX_Result IsMetronomeEnabled (int32_t* isEnabled) override;

    // Public, so code outside can check results against the tempo the transport reports.
    static constexpr double tempo = 120.0;
    // Given both as ticks per quarter and as ticks per beat.
    static constexpr uint32_t ticksPerQuarter = 960000;
};

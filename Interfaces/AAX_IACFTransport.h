/*
 * Declares the host's transport queries. Each writes its answer through pointer arguments and
 * returns a status. They cover tempo, meter, play and loop state, and positions in ticks, samples
 * and bars and beats. Version 2 adds the selection start, timecode and feet/frames offsets, and
 * the metronome flag.
 */
#pragma once

#include "AAX_Result.h"
#include "AAX_Types.h"
#include "IACFUnknown.h"

// The host's tempo, meter and timeline.
class AAX_IACFTransport : public IACFUnknown
{
public:
    virtual AAX_Result GetCurrentTempo (double* bpm) = 0;
    // The meter comes back as two separate out-values, numerator and denominator.
    virtual AAX_Result GetCurrentMeter (int32_t* numerator, int32_t* denominator) = 0;
    virtual AAX_Result IsTransportPlaying (bool* isPlaying) = 0;
    virtual AAX_Result GetCurrentTickPosition (int64_t* ticks) = 0;
    // One call returns the loop flag and both loop bounds in ticks, so the three values come from
    // a single query.
    virtual AAX_Result GetCurrentLoopPosition (bool* looping, int64_t* loopStartTick, int64_t* loopEndTick) = 0;
    virtual AAX_Result GetCurrentNativeSampleLocation (int64_t* sampleLocation) = 0;
    // sampleLocation is an input that follows the output pointer. It converts a given sample
    // position to ticks, where GetCurrentTickPosition uses the current position.
    virtual AAX_Result GetCustomTickPosition (int64_t* ticks, int64_t sampleLocation) = 0;
    // Like GetCustomTickPosition, it takes the sample position last and splits the result into
    // bars, beats and display ticks.
    virtual AAX_Result GetBarBeatPosition (int32_t* bars, int32_t* beats, int64_t* displayTicks,
                                           int64_t sampleLocation) = 0;
    virtual AAX_Result GetTicksPerQuarter (uint32_t* ticks) = 0;
    virtual AAX_Result GetCurrentTicksPerBeat (uint32_t* ticks) = 0;

protected:
    // The destructor is protected, so lifetime goes through reference counting.
    ~AAX_IACFTransport() = default;
};

// Reached only through IID_IAAXTransportV2.
class AAX_IACFTransport_V2 : public AAX_IACFTransport
{
public:
    virtual AAX_Result GetTimelineSelectionStartPosition (int64_t* sampleLocation) = 0;
    virtual AAX_Result GetTimeCodeInfo (AAX_EFrameRate* frameRate, int32_t* offset) = 0;
    virtual AAX_Result GetFeetFramesInfo (AAX_EFeetFramesRate* feetFramesRate, int64_t* offset) = 0;
    // Reports through int32_t, unlike IsTransportPlaying's bool, so callers test it for non-zero.
    virtual AAX_Result IsMetronomeEnabled (int32_t* isEnabled) = 0;

protected:
    ~AAX_IACFTransport_V2() = default;
};

// Each ID selects one version's method layout through QueryInterface.
inline constexpr _acfUID IID_IAAXTransportV1 { 0x5CEE4EF4, 0x6337, 0x4359, { 0xB6, 0x3B, 0xFE, 0x58, 0xDC, 0x36, 0x54, 0x3A } };
inline constexpr _acfUID IID_IAAXTransportV2 { 0x203CBD9F, 0x982C, 0x4FE6, { 0xA8, 0x27, 0x07, 0x48, 0x02, 0x57, 0xAE, 0xC3 } };

/*
 * Declares the host's transport queries as pure virtual calls. Each one writes its answer through
 * pointer arguments and returns an AAX_Result, which is 0 on success. GetCustomTickPosition and
 * GetBarBeatPosition also take a sample location as input. The others take output pointers only.
 */
#pragma once

#include "AAX_Result.h"
#include "AAX_Types.h"

// The host's tempo, meter and timeline as the plug-in sees them.
class AAX_ITransport
{
public:
    // Virtual so that an implementation is destroyed fully when it is deleted through this
    // interface.
    virtual ~AAX_ITransport() = default;

    virtual AAX_Result GetCurrentTempo (double* bpm) const = 0;
    virtual AAX_Result GetCurrentMeter (int32_t* numerator, int32_t* denominator) const = 0;
    virtual AAX_Result IsTransportPlaying (bool* isPlaying) const = 0;
    virtual AAX_Result GetCurrentTickPosition (int64_t* ticks) const = 0;
    virtual AAX_Result GetCurrentLoopPosition (bool* looping, int64_t* loopStartTick, int64_t* loopEndTick) const = 0;
    virtual AAX_Result GetCurrentNativeSampleLocation (int64_t* sampleLocation) const = 0;
    virtual AAX_Result GetCustomTickPosition (int64_t* ticks, int64_t sampleLocation) const = 0;
    virtual AAX_Result GetBarBeatPosition (int32_t* bars, int32_t* beats, int64_t* displayTicks,
                                           int64_t sampleLocation) const = 0;
    virtual AAX_Result GetTicksPerQuarter (uint32_t* ticks) const = 0;
    virtual AAX_Result GetCurrentTicksPerBeat (uint32_t* ticks) const = 0;
    virtual AAX_Result GetTimelineSelectionStartPosition (int64_t* sampleLocation) const = 0;
    virtual AAX_Result GetTimeCodeInfo (AAX_EFrameRate* frameRate, int32_t* offset) const = 0;
    virtual AAX_Result GetFeetFramesInfo (AAX_EFeetFramesRate* feetFramesRate, int64_t* offset) const = 0;
    virtual AAX_Result IsMetronomeEnabled (int32_t* isEnabled) const = 0;
};

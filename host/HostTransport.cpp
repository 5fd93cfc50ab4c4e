/*
 * Answers every transport query with a fixed, stopped timeline: 120 beats per minute, 4/4, not
 * playing, not looping, every position at zero or at bar 1 beat 1, undeclared frame rates and the
 * metronome off. Each call is logged first, together with its sample location where it takes one.
 * Single results pass through HostAnswer. Methods with several outputs check every pointer first,
 * so if any one is null none is written and resultBadArgument comes back.
 */
#include "HostTransport.h"

#include "HostAnswer.h"

HostTransport::HostTransport (int version)
    : HostObject (HostInterfaceVersions (version, { IID_IAAXTransportV1, IID_IAAXTransportV2 }))
{
}

AAX_Result HostTransport::GetCurrentTempo (double* bpm)
{
    Calls().Record ("GetCurrentTempo");
    return HostAnswer (bpm, tempo);
}

AAX_Result HostTransport::GetCurrentMeter (int32_t* numerator, int32_t* denominator)
{
    Calls().Record ("GetCurrentMeter");
    if (numerator == nullptr || denominator == nullptr)
        return resultBadArgument;
    *numerator = 4;
    *denominator = 4;
    return resultSuccess;
}

AAX_Result HostTransport::IsTransportPlaying (bool* isPlaying)
{
    Calls().Record ("IsTransportPlaying");
    // The transport never reports playing, so every position stays at the start.
    return HostAnswer (isPlaying, false);
}

AAX_Result HostTransport::GetCurrentTickPosition (int64_t* ticks)
{
    Calls().Record ("GetCurrentTickPosition");
    return HostAnswer (ticks, 0);
}

AAX_Result HostTransport::GetCurrentLoopPosition (bool* looping, int64_t* loopStartTick, int64_t* loopEndTick)
{
    Calls().Record ("GetCurrentLoopPosition");
    if (looping == nullptr || loopStartTick == nullptr || loopEndTick == nullptr)
        return resultBadArgument;
    *looping = false;
    *loopStartTick = 0;
    *loopEndTick = 0;
    return resultSuccess;
}

AAX_Result HostTransport::GetCurrentNativeSampleLocation (int64_t* sampleLocation)
{
    Calls().Record ("GetCurrentNativeSampleLocation");
    return HostAnswer (sampleLocation, 0);
}

AAX_Result HostTransport::GetCustomTickPosition (int64_t* ticks, int64_t sampleLocation)
{
    Calls().Record ("GetCustomTickPosition", sampleLocation);
    // The sample location is only logged; every location maps to tick 0.
    return HostAnswer (ticks, 0);
}

AAX_Result HostTransport::GetBarBeatPosition (int32_t* bars, int32_t* beats, int64_t* displayTicks,
                                              int64_t sampleLocation)
{
    Calls().Record ("GetBarBeatPosition", sampleLocation);
    if (bars == nullptr || beats == nullptr || displayTicks == nullptr)
        return resultBadArgument;
    *bars = 1;
    *beats = 1;
    *displayTicks = 0;
    return resultSuccess;
}

AAX_Result HostTransport::GetTicksPerQuarter (uint32_t* ticks)
{
    Calls().Record ("GetTicksPerQuarter");
    return HostAnswer (ticks, ticksPerQuarter);
}

AAX_Result HostTransport::GetCurrentTicksPerBeat (uint32_t* ticks)
{
    Calls().Record ("GetCurrentTicksPerBeat");
    // The meter's denominator is 4, so a beat is a quarter note and this answer equals
    // GetTicksPerQuarter.
    return HostAnswer (ticks, ticksPerQuarter);
}

AAX_Result HostTransport::GetTimelineSelectionStartPosition (int64_t* sampleLocation)
{
    Calls().Record ("GetTimelineSelectionStartPosition");
    return HostAnswer (sampleLocation, 0);
}

AAX_Result HostTransport::GetTimeCodeInfo (AAX_EFrameRate* frameRate, int32_t* offset)
{
    Calls().Record ("GetTimeCodeInfo");
    if (frameRate == nullptr || offset == nullptr)
        return resultBadArgument;
    *frameRate = AAX_eFrameRate_Undeclared;
    *offset = 0;
    return resultSuccess;
}

AAX_Result HostTransport::GetFeetFramesInfo (AAX_EFeetFramesRate* feetFramesRate, int64_t* offset)
{
    Calls().Record ("GetFeetFramesInfo");
    if (feetFramesRate == nullptr || offset == nullptr)
        return resultBadArgument;
    *feetFramesRate = AAX_eFeetFramesRate_Undeclared;
    *offset = 0;
    return resultSuccess;
}

AAX_Result HostTransport::IsMetronomeEnabled (int32_t* isEnabled)
{
    Calls().Record ("IsMetronomeEnabled");
    return HostAnswer (isEnabled, 0);
}

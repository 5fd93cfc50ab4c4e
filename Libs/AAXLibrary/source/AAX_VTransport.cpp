/*
 * Forwards transport queries to the host's transport interfaces, queried in both versions straight
 * from the host's unknown. Each method checks only the pointer for its own version. When that
 * pointer is empty, the method hands the error code and all of its out-pointers to
 * AAX_AnswerMissingInterface and returns what that gives. Version 1 queries use resultNullObject
 * and version 2 queries use resultUnsupported.
 */
#include "AAX_VTransport.h"

#include "AAX_MissingInterface.h"

AAX_VTransport::AAX_VTransport (IACFUnknown* hostUnknown)
{
    if (hostUnknown == nullptr)
        return;

    // Both queries run even if the first fails, so a host that answers only version 2 still serves
    // the version 2 methods.
    mITransport.QueryFrom (*hostUnknown, IID_IAAXTransportV1);
    mITransportV2.QueryFrom (*hostUnknown, IID_IAAXTransportV2);
}

AAX_VTransport::~AAX_VTransport() = default;

AAX_Result AAX_VTransport::GetCurrentTempo (double* bpm) const
{
    if (! mITransport)
        return AAX_AnswerMissingInterface (resultNullObject, bpm);
    return mITransport->GetCurrentTempo (bpm);
}

AAX_Result AAX_VTransport::GetCurrentMeter (int32_t* numerator, int32_t* denominator) const
{
    if (! mITransport)
        return AAX_AnswerMissingInterface (resultNullObject, numerator, denominator);
    return mITransport->GetCurrentMeter (numerator, denominator);
}

AAX_Result AAX_VTransport::IsTransportPlaying (bool* isPlaying) const
{
    if (! mITransport)
        return AAX_AnswerMissingInterface (resultNullObject, isPlaying);
    return mITransport->IsTransportPlaying (isPlaying);
}

AAX_Result AAX_VTransport::GetCurrentTickPosition (int64_t* ticks) const
{
    if (! mITransport)
        return AAX_AnswerMissingInterface (resultNullObject, ticks);
    return mITransport->GetCurrentTickPosition (ticks);
}

AAX_Result AAX_VTransport::GetCurrentLoopPosition (bool* looping, int64_t* loopStartTick, int64_t* loopEndTick) const
{
    if (! mITransport)
        return AAX_AnswerMissingInterface (resultNullObject, looping, loopStartTick, loopEndTick);
    return mITransport->GetCurrentLoopPosition (looping, loopStartTick, loopEndTick);
}

AAX_Result AAX_VTransport::GetCurrentNativeSampleLocation (int64_t* sampleLocation) const
{
    if (! mITransport)
        return AAX_AnswerMissingInterface (resultNullObject, sampleLocation);
    return mITransport->GetCurrentNativeSampleLocation (sampleLocation);
}

AAX_Result AAX_VTransport::GetCustomTickPosition (int64_t* ticks, int64_t sampleLocation) const
{
    // Only ticks is passed on the empty path. sampleLocation is an input, so there is nothing of
    // it to answer.
    if (! mITransport)
        return AAX_AnswerMissingInterface (resultNullObject, ticks);
    return mITransport->GetCustomTickPosition (ticks, sampleLocation);
}

AAX_Result AAX_VTransport::GetBarBeatPosition (int32_t* bars, int32_t* beats, int64_t* displayTicks, int64_t sampleLocation) const
{
    // bars, beats and displayTicks are the outputs answered here; the input sampleLocation is left
    // out.
    if (! mITransport)
        return AAX_AnswerMissingInterface (resultNullObject, bars, beats, displayTicks);
    return mITransport->GetBarBeatPosition (bars, beats, displayTicks, sampleLocation);
}

AAX_Result AAX_VTransport::GetTicksPerQuarter (uint32_t* ticks) const
{
    if (! mITransport)
        return AAX_AnswerMissingInterface (resultNullObject, ticks);
    return mITransport->GetTicksPerQuarter (ticks);
}

AAX_Result AAX_VTransport::GetCurrentTicksPerBeat (uint32_t* ticks) const
{
    if (! mITransport)
        return AAX_AnswerMissingInterface (resultNullObject, ticks);
    return mITransport->GetCurrentTicksPerBeat (ticks);
}

AAX_Result AAX_VTransport::GetTimelineSelectionStartPosition (int64_t* sampleLocation) const
{
    // From here the methods check only mITransportV2, so they work whether or not version 1 is
    // present, and answer resultUnsupported when version 2 is absent.
    if (! mITransportV2)
        return AAX_AnswerMissingInterface (resultUnsupported, sampleLocation);
    return mITransportV2->GetTimelineSelectionStartPosition (sampleLocation);
}

AAX_Result AAX_VTransport::GetTimeCodeInfo (AAX_EFrameRate* frameRate, int32_t* offset) const
{
    if (! mITransportV2)
        return AAX_AnswerMissingInterface (resultUnsupported, frameRate, offset);
    return mITransportV2->GetTimeCodeInfo (frameRate, offset);
}

AAX_Result AAX_VTransport::GetFeetFramesInfo (AAX_EFeetFramesRate* feetFramesRate, int64_t* offset) const
{
    if (! mITransportV2)
        return AAX_AnswerMissingInterface (resultUnsupported, feetFramesRate, offset);
    return mITransportV2->GetFeetFramesInfo (feetFramesRate, offset);
}

// The answer is an int32_t flag, not a bool as in IsTransportPlaying.
AAX_Result AAX_VTransport::IsMetronomeEnabled (int32_t* isEnabled) const
{
    if (! mITransportV2)
        return AAX_AnswerMissingInterface (resultUnsupported, isEnabled);
    return mITransportV2->IsMetronomeEnabled (isEnabled);
}

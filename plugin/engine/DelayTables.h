#pragma once

#include "ReverbSelection.h"

// The delays and gains of the running selection, and its early reflections'
// taps, [line or tap][channel].
struct DelayTables
{
    static constexpr int numLines = 13;
    static constexpr int numChannels = 2;
    static constexpr int numEarlyReflectionTaps = 19;

    float delayTimes[numLines][numChannels] {};   // samples
    float gainValues[numLines][numChannels] {};
    float erTapTimes[numEarlyReflectionTaps][numChannels] {};   // seconds
    float erTapGains[numEarlyReflectionTaps][numChannels] {};
    int erTapOffsets[numEarlyReflectionTaps][numChannels] {};   // samples at the rate of the last write

    // Writes the table of a selection, its delays in samples at the rate.
    // Entries the selection does not list keep their values.
    void write (ReverbAlgorithm, int variant, int sampleRate) noexcept;

    // The LFO of each line: its rate in hertz (0 for the pre-delay line) and
    // its step in radians per call at a sample rate.
    static float lfoRate (int line, int channel) noexcept;
    static float lfoIncrement (int line, int channel, int sampleRate) noexcept;
};

#pragma once

// The delay-line primitives, defined inline: every reverb calls them several
// times per sample. Included at the end of PluginProcessor.h.
//
// Ring convention: a writing call writes one cell at the line's write position
// w and then moves w down by one, so at the start of a call the cell at w + n
// holds the value written n calls earlier. The first cells of a ring are
// mirrored just past its end, so that the four cells an interpolated read
// takes always lie side by side.

inline bool VelmoraAudioProcessor::hasState (int channel) noexcept
{
    return static_cast<unsigned> (channel) < static_cast<unsigned> (numChannelsWithState);
}

inline void VelmoraAudioProcessor::writeCell (float* ring, int position, float value) noexcept
{
    ring[position] = value;

    if (position < ringMirrorCells)
        ring[ringCapacity + position] = value;
}

forcedinline float VelmoraAudioProcessor::modulatedRead (int line, int channel, float d) noexcept
{
    jassert (static_cast<unsigned> (line) < static_cast<unsigned> (numDelayLines));

    auto& run = modulationRuns[channel];
    const int call = run.cursor[line];

    // Read with the delay and depth the run was worked out for: its position
    // is ready. Anything else works its position out, out of line.
    if (call < run.length && d == run.readDelay[line] && run.depth == run.readDepth[line])
    {
        run.cursor[line] = call + 1;

        if ((run.linesReadAhead & (1u << line)) != 0)
            return run.values[line][call];

        const float* cells = delayBuffers[channel].rings[line]
                             + ((delayBuffers[channel].writeIndex[line] + run.whole[line][call] - 1) & ringMask);
        return catmullRom (cells[0], cells[1], cells[2], cells[3],
                           run.fraction[line][call], run.squared[line][call], run.cubed[line][call]);
    }

    return modulatedReadWorkedOut (line, channel, d);
}

// Inlined in debug builds too: its vector forms run inside functions built
// for wider vectors than the rest of the engine, and may not be called.
template <typename Sample>
#if defined (__GNUC__) || defined (__clang__)
__attribute__ ((always_inline))
#endif
inline Sample VelmoraAudioProcessor::catmullRom (Sample y0, Sample y1, Sample y2, Sample y3,
                                                 Sample f, Sample f2, Sample f3) noexcept
{
    const Sample c1 = 0.5f * y2 - 0.5f * y0;
    const Sample c2 = y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3;
    const Sample c3 = -0.5f * y0 + 1.5f * y1 - 1.5f * y2 + 0.5f * y3;
    return y1 + c1 * f + c2 * f2 + c3 * f3;
}

inline float VelmoraAudioProcessor::wrappedPhase (float phase) noexcept
{
    constexpr float twoPi = juce::MathConstants<float>::twoPi;

    if (phase < twoPi)
        return phase;

    // One turn is enough for any sane rate; the remainder covers the rest.
    phase -= twoPi;
    return phase < twoPi ? phase : std::fmod (phase, twoPi);
}

inline int VelmoraAudioProcessor::floorToInt (float value) noexcept
{
    const auto truncated = static_cast<int> (value);
    return value < static_cast<float> (truncated) ? truncated - 1 : truncated;
}

inline float VelmoraAudioProcessor::delay (int line, int channel, float x, float d)
{
    if (! hasState (channel))
        return x;

    return delayStep (delayBuffers[channel], line, x, [&] { return modulatedRead (line, channel, d); });
}

inline float VelmoraAudioProcessor::feedbackComb (int line, int channel, float x, float d, float g)
{
    if (! hasState (channel))
        return x;

    return feedbackCombStep (delayBuffers[channel], line, x, g, [&] { return modulatedRead (line, channel, d); });
}

inline float VelmoraAudioProcessor::allPass (int line, int channel, float x, float d, float g)
{
    if (! hasState (channel))
        return x;

    return allPassStep (delayBuffers[channel], line, x, g, [&] { return modulatedRead (line, channel, d); });
}

inline float VelmoraAudioProcessor::feedbackCombMoorer (int line, int channel, float x, float d, float g)
{
    if (! hasState (channel))
        return x;

    return feedbackCombMoorerStep (delayBuffers[channel], line, x, g, [&] { return modulatedRead (line, channel, d); });
}

inline float VelmoraAudioProcessor::earlyReflectionsMoorer (int line, int channel, float x)
{
    if (! hasState (channel))
        return x;

    return earlyReflectionsStep (delayBuffers[channel], line, channel, x);
}

inline void VelmoraAudioProcessor::nestedAllPass2 (int line, int channel, float a, float b, int c)
{
    if (hasState (channel))
        nestedAllPassStep (delayBuffers[channel], line, a, b, c);
}

//==============================================================================
// The primitives' arithmetic on one channel's memory, shared by the calls
// above and by runs whose reads are all made ahead: `read` gives the line's
// modulated read.

inline void VelmoraAudioProcessor::advanceWritePosition (ChannelDelayMemory& memory, int line) noexcept
{
    auto& w = memory.writeIndex[line];
    w = (w - 1) & ringMask;
}

template <typename Read>
forcedinline float VelmoraAudioProcessor::delayStep (ChannelDelayMemory& memory, int line, float x, Read&& read) noexcept
{
    writeCell (memory.rings[line], memory.writeIndex[line], x);
    const float out = read();
    advanceWritePosition (memory, line);
    return out;
}

template <typename Read>
forcedinline float VelmoraAudioProcessor::feedbackCombStep (ChannelDelayMemory& memory, int line, float x, float g,
                                                            Read&& read) noexcept
{
    const float r = read();
    writeCell (memory.rings[line], memory.writeIndex[line], x + g * r);
    advanceWritePosition (memory, line);
    return r;
}

template <typename Read>
forcedinline float VelmoraAudioProcessor::allPassStep (ChannelDelayMemory& memory, int line, float x, float g,
                                                       Read&& read) noexcept
{
    const float r = read();
    const float y = r - g * x;
    writeCell (memory.rings[line], memory.writeIndex[line], x + g * y);
    advanceWritePosition (memory, line);
    return y;
}

template <typename Read>
forcedinline float VelmoraAudioProcessor::feedbackCombMoorerStep (ChannelDelayMemory& memory, int line, float x,
                                                                  float g, Read&& read) noexcept
{
    const float r = read();
    const int w = memory.writeIndex[line];
    float* ring = memory.rings[line];

    // The loop's averaging partner is the value written 6000 calls earlier.
    const float p = ring[(w + 6000) & ringMask];
    writeCell (ring, w, static_cast<float> (static_cast<double> (x) + static_cast<double> ((p + r) * g) * 0.5));
    advanceWritePosition (memory, line);
    return r;
}

forcedinline float VelmoraAudioProcessor::earlyReflectionsStep (ChannelDelayMemory& memory, int line, int channel,
                                                                float x) noexcept
{
    const int row = tableRowOf (channel);
    const int w = memory.writeIndex[line];
    float* ring = memory.rings[line];
    writeCell (ring, w, x);

    float sum = x;

    for (int tap = 0; tap < numEarlyReflectionTaps; ++tap)
        sum = erTapGains[tap][row] * ring[(w + erTapOffsets[tap][row]) & ringMask] + sum;

    advanceWritePosition (memory, line);
    return sum;
}

forcedinline void VelmoraAudioProcessor::nestedAllPassStep (ChannelDelayMemory& memory, int line, float a, float b,
                                                             int c) noexcept
{
    const int w = memory.writeIndex[line];
    const int n = static_cast<int> (a);
    float* ring = memory.rings[line];

    const int p1 = (w - c - n - 1) & ringMask;
    const int p2 = (w - c) & ringMask;
    const int p3 = (w - c - 1) & ringMask;   // the same cell as p1 when n is 0

    writeCell (ring, p1, ring[p1] + b * ring[p2]);
    writeCell (ring, p2, ring[p3] - b * ring[p1]);
}

#include "PluginProcessor.h"
#include "ForEachLine.h"
#include "RingCellVectors.h"

template <int firstComb, int lastComb, typename Lines>
float VelmoraAudioProcessor::schroederCombs (Lines& lines, float x, int channel, double time) noexcept
{
    // Every comb hears the same input; even lines loop with a negative gain.
    const int row = tableRowOf (channel);
    float sum = 0.0f;

    forEachLine<firstComb, lastComb> ([&] (int line)
    {
        const double base = gainValues[line][row];
        const auto g = static_cast<float> (line % 2 == 0 ? base - 0.3 * time : base + 0.3 * time);
        sum += lines.feedbackComb (line, x, delayTimes[line][row], g);
    });

    return sum;
}

template <typename Lines>
float VelmoraAudioProcessor::schroederSample (Lines& lines, float x, int channel) noexcept
{
    const double time = valueOf (*reverbTimeKnob);
    const double diffusion = valueOf (*diffusionAmountKnob);
    const int row = tableRowOf (channel);
    float s = 0.0f;

    switch (runningVariantAs<SchroederVariant>())
    {
        case SchroederVariant::fourCombs:  s = schroederCombs<2, 5> (lines, x, channel, time) * 0.25f; break;
        case SchroederVariant::sixCombs:   s = schroederCombs<1, 6> (lines, x, channel, time) * 0.16666667f; break;
        case SchroederVariant::eightCombs: s = schroederCombs<0, 7> (lines, x, channel, time) * 0.125f; break;
    }

    forEachLine<8, 10> ([&] (int line)
    {
        const auto g = static_cast<float> (gainValues[line][row] * (diffusion * 0.5) + 0.4);
        s = lines.allPass (line, s, delayTimes[line][row], g);
    });

    return s;
}

template <typename Lines, typename EarlyReflections>
float VelmoraAudioProcessor::moorerSample (Lines& lines, float x, int channel, EarlyReflections&& earlyReflections) noexcept
{
    // The variant only chose the tap set the early reflections read.
    float s = 0.5f * earlyReflections();

    const double time = valueOf (*reverbTimeKnob);
    const float diffusion = valueOf (*diffusionAmountKnob);
    const int row = tableRowOf (channel);

    forEachLine<1, 6> ([&] (int line)
    {
        const double base = gainValues[line][row];
        const auto g = static_cast<float> (line % 2 == 1 ? base - 0.3 * time : base + 0.3 * time);
        s = s + lines.feedbackCombMoorer (line, x, delayTimes[line][row], g);
    });

    s = s * 0.16666667f;

    forEachLine<8, 10> ([&] (int line)
    {
        s = lines.allPass (line, s, delayTimes[line][row], diffusion * gainValues[line][row]);
    });

    return s;
}

float VelmoraAudioProcessor::SchroederReverb (float x, int channel)
{
    CallByCallLines lines (*this, channel);
    return schroederSample (lines, x, channel);
}

float VelmoraAudioProcessor::MoorerReverb (float x, int channel)
{
    CallByCallLines lines (*this, channel);
    return moorerSample (lines, x, channel, [&] { return lines.earlyReflectionsMoorer (moorerEarlyReflectionsLine, x); });
}

void VelmoraAudioProcessor::runSchroeder (float* wet, int length, int channel) noexcept
{
    runAlgorithm (wet, length, channel, [this, channel] (auto& lines, float x, int) { return schroederSample (lines, x, channel); });
}

void VelmoraAudioProcessor::runMoorer (float* wet, int length, int channel) noexcept
{
    float earlyReflections[ModulationRun::maxLength];

    if (fastPath && hasState (channel) && runEarlyReflectionsAhead (channel, wet, length, earlyReflections))
    {
        runAlgorithm (wet, length, channel, [&] (auto& lines, float x, int sample)
        {
            return moorerSample (lines, x, channel, [&] { return earlyReflections[sample]; });
        });
    }
    else
    {
        runAlgorithm (wet, length, channel, [&] (auto& lines, float x, int)
        {
            return moorerSample (lines, x, channel, [&] { return lines.earlyReflectionsMoorer (moorerEarlyReflectionsLine, x); });
        });
    }
}

// The early reflections' line is written and read by nothing else, once per
// sample, so over a run its taps move one cell back per sample. Where every
// tap either reads the sample's own input (offset 0) or lies further back
// than anything the run writes, the run's reflections are summed ahead from
// its inputs, four samples at a time, term after term as earlyReflectionsStep
// adds them; the inputs are then written in order. False, changing nothing,
// where a tap would meet an earlier sample's write.
bool VelmoraAudioProcessor::runEarlyReflectionsAhead (int channel, const float* x, int length, float* sums) noexcept
{
    auto& memory = delayBuffers[channel];
    constexpr int line = moorerEarlyReflectionsLine;
    float* ring = memory.rings[line];
    const int w = memory.writeIndex[line];
    const int row = tableRowOf (channel);
    int firstCells[numEarlyReflectionTaps];   // the cell sample 0 reads

    for (int tap = 0; tap < numEarlyReflectionTaps; ++tap)
    {
        const int offset = erTapOffsets[tap][row] & ringMask;

        if (offset != 0 && offset < length)
            return false;

        firstCells[tap] = (w + erTapOffsets[tap][row]) & ringMask;
    }

    int sample = 0;

   #if JUCE_USE_SSE_INTRINSICS
    for (; sample + 4 <= length; sample += 4)
    {
        __m128 sum = _mm_loadu_ps (x + sample);

        for (int tap = 0; tap < numEarlyReflectionTaps; ++tap)
        {
            const __m128 cells = firstCells[tap] == w ? _mm_loadu_ps (x + sample)
                                                      : cellsOfFourCalls (ring, firstCells[tap] - sample);
            sum = _mm_add_ps (_mm_mul_ps (_mm_set1_ps (erTapGains[tap][row]), cells), sum);
        }

        _mm_storeu_ps (sums + sample, sum);
    }
   #endif

    for (; sample < length; ++sample)
    {
        float sum = x[sample];

        for (int tap = 0; tap < numEarlyReflectionTaps; ++tap)
        {
            const float cell = firstCells[tap] == w ? x[sample] : ring[(firstCells[tap] - sample) & ringMask];
            sum = erTapGains[tap][row] * cell + sum;
        }

        sums[sample] = sum;
    }

    for (sample = 0; sample < length; ++sample)
    {
        writeCell (ring, memory.writeIndex[line], x[sample]);
        advanceWritePosition (memory, line);
    }

    return true;
}

#include "PluginProcessor.h"
#include "FiniteOrZero.h"
#include "ForEachLine.h"
#include "RingCellVectors.h"

#include <type_traits>


namespace
{
// One term of a channel's output: a cell of a tank all-pass ring, read at a
// fixed number of samples behind the line's write position (plus the line's
// own delay where addsLineDelay is set), with its sign.
struct OutputTap
{
    int line;
    bool addsLineDelay;
    int offset;
    double weight;
};

constexpr bool afterLineDelay = true, fromWritePosition = false;

const OutputTap outputTaps[2][7] = {
    { { 8, afterLineDelay, 267, 0.6 },
      { 8, afterLineDelay, 2975, 0.6 },
      { 10, fromWritePosition, 1914, -0.6 },
      { 10, afterLineDelay, 1997, 0.6 },
      { 4, afterLineDelay, 1991, -0.6 },
      { 6, fromWritePosition, 188, -0.6 },
      { 6, afterLineDelay, 1067, -0.6 } },
    { { 4, afterLineDelay, 354, 0.6 },
      { 4, afterLineDelay, 3628, 0.6 },
      { 6, fromWritePosition, 1229, -0.6 },
      { 6, afterLineDelay, 2674, 0.6 },
      { 8, afterLineDelay, 2112, -0.6 },
      { 10, fromWritePosition, 336, -0.6 },
      { 10, afterLineDelay, 122, -0.6 } },
};

float dampingFor (DattorroVariant variant) noexcept
{
    switch (variant)
    {
        case DattorroVariant::noDamping:   return 0.0f;
        case DattorroVariant::softDamping: return 0.05f;
        case DattorroVariant::hardDamping: return 0.5f;
    }

    return 0.5f;
}

using DelayTimes = float[VelmoraAudioProcessor::numDelayLines][VelmoraAudioProcessor::numChannelsWithState];

// How far behind its line's write position a tap reads, once the line has
// run for the sample.
int offsetOf (const OutputTap& tap, const DelayTimes& delayTimes, int row) noexcept
{
    return (tap.addsLineDelay ? static_cast<int> (delayTimes[tap.line][row]) : 0) + tap.offset;
}

// One term added to a channel's output, rounded to float as it is added.
inline float addTap (float sum, double weight, float cell) noexcept
{
    return static_cast<float> (sum + weight * cell);
}

// A channel's output read call by call: its seven taps in order.
template <typename Lines>
float sumOfOutputTaps (const Lines& lines, const DelayTimes& delayTimes, int row) noexcept
{
    float sum = 0.0f;

    for (const auto& tap : outputTaps[row])
        sum = addTap (sum, tap.weight, lines.cellBehind (tap.line, offsetOf (tap, delayTimes, row)));

    return sum;
}

// Every tank line runs once per sample, so over a run the cell a tap reads
// moves one back per sample. A tap further back than anything the run
// writes reads the same cells before the run as during it: the run's outputs
// are then summed ahead, four samples at a time, term after term in the same
// order and roundings as addTap. False where a tap would meet the run's
// writes.
bool sumOutputTapsAhead (const VelmoraAudioProcessor& processor, int channel, int length, float* sums) noexcept
{
    constexpr int mask = VelmoraAudioProcessor::ringMask;
    const auto& memory = processor.delayBuffers[channel];
    const float* rings[7];
    int firstCells[7];   // the cell sample 0 reads: one behind the run's first write position

    for (int t = 0; t < 7; ++t)
    {
        const auto& tap = outputTaps[channel][t];
        const int offset = offsetOf (tap, processor.delayTimes, channel) & mask;

        if (offset <= length)
            return false;

        rings[t] = memory.rings[tap.line];
        firstCells[t] = (memory.writeIndex[tap.line] - 1 + offset) & mask;
    }

    int sample = 0;

   #if JUCE_USE_SSE_INTRINSICS
    for (; sample + 4 <= length; sample += 4)
    {
        __m128d first = _mm_setzero_pd(), second = _mm_setzero_pd();   // samples 0, 1 and 2, 3 of the four

        for (int t = 0; t < 7; ++t)
        {
            const __m128 cells = cellsOfFourCalls (rings[t], firstCells[t] - sample);
            const __m128d weight = _mm_set1_pd (outputTaps[channel][t].weight);
            const auto add = [&] (__m128d sum, __m128 twoCells)
            {
                const __m128d exact = _mm_add_pd (sum, _mm_mul_pd (weight, _mm_cvtps_pd (twoCells)));
                return _mm_cvtps_pd (_mm_cvtpd_ps (exact));
            };

            first = add (first, cells);
            second = add (second, _mm_movehl_ps (cells, cells));
        }

        const __m128 four = _mm_movelh_ps (_mm_cvtpd_ps (first), _mm_cvtpd_ps (second));
        _mm_storeu_ps (sums + sample, four);
    }
   #endif

    for (; sample < length; ++sample)
    {
        float sum = 0.0f;

        for (int t = 0; t < 7; ++t)
            sum = addTap (sum, outputTaps[channel][t].weight, rings[t][(firstCells[t] - sample) & mask]);

        sums[sample] = sum;
    }

    return true;
}
} // namespace

template <typename Lines, typename OutputTaps>
float VelmoraAudioProcessor::dattorroSample (Lines& lines, float x, int channel, OutputTaps&& outputTapsSum) noexcept
{
    if (! hasState (channel))
        return x;

    const int row = tableRowOf (channel);   // channel, visibly in range
    const auto& d = delayTimes;
    const auto& G = gainValues;
    const double time = valueOf (*reverbTimeKnob);
    const float diffusion = valueOf (*diffusionAmountKnob);

    float& inputLowPass = dattorroState[0][row];
    float& dampingA = dattorroState[1][row];
    float& dampingB = dattorroState[2][row];
    float& endA = dattorroState[3][row];
    float& endB = dattorroState[4][row];

    // One coefficient serves the input low-pass and both dampers.
    const float k = dampingFor (runningVariantAs<DattorroVariant>());
    inputLowPass = finiteOrZero (inputLowPass * k + x * (1.0f - k));

    float u = inputLowPass;

    forEachLine<0, 3> ([&] (int line)
    {
        u = lines.allPass (line, u, d[line][row], diffusion * G[line][row]);
    });

    // Each branch hears the other's end from the previous sample.
    const double decay = 0.5 * time + 0.3;
    const auto inA = static_cast<float> (endB * decay + u);
    const auto inB = static_cast<float> (endA * decay + u);

    // The branch's first line comes as a type, so that its lines are constants.
    const auto runBranch = [&] (float in, auto firstLineConstant, float& damping, float& end)
    {
        constexpr int firstLine = decltype (firstLineConstant)::value;
        float t = lines.allPass (firstLine, in, d[firstLine][row], G[firstLine][row]);
        t = lines.delay (firstLine + 1, t, d[firstLine + 1][row]);
        damping = finiteOrZero (damping * k + t * (1.0f - k));
        t = lines.allPass (firstLine + 2, static_cast<float> (damping * decay), d[firstLine + 2][row],
                           G[firstLine + 2][row]);
        end = finiteOrZero (lines.delay (firstLine + 3, t, d[firstLine + 3][row]));
    };

    runBranch (inA, std::integral_constant<int, 4>(), dampingA, endA);
    runBranch (inB, std::integral_constant<int, 8>(), dampingB, endB);

    // The taps sit behind the all-passes' write positions, just moved.
    return finiteOrZero (outputTapsSum());
}

float VelmoraAudioProcessor::Dattorro (float x, int channel)
{
    CallByCallLines lines (*this, channel);

    return dattorroSample (lines, x, channel, [&] { return sumOfOutputTaps (lines, delayTimes, tableRowOf (channel)); });
}

void VelmoraAudioProcessor::runDattorro (float* wet, int length, int channel) noexcept
{
    float sums[ModulationRun::maxLength];

    if (fastPath && hasState (channel) && sumOutputTapsAhead (*this, channel, length, sums))
    {
        runAlgorithm (wet, length, channel, [&] (auto& lines, float x, int sample)
        {
            return dattorroSample (lines, x, channel, [&] { return sums[sample]; });
        });
    }
    else
    {
        runAlgorithm (wet, length, channel, [&] (auto& lines, float x, int)
        {
            return dattorroSample (lines, x, channel, [&] { return sumOfOutputTaps (lines, delayTimes, tableRowOf (channel)); });
        });
    }
}

#include "Reverbs.h"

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

// How far behind its line's write position a tap reads, once the line has
// run for the sample.
int offsetOf (const OutputTap& tap, float lineDelay) noexcept
{
    return (tap.addsLineDelay ? static_cast<int> (lineDelay) : 0) + tap.offset;
}

// One term added to a channel's output, rounded to float as it is added.
inline float addTap (float sum, double weight, float cell) noexcept
{
    return static_cast<float> (sum + weight * cell);
}
} // namespace

int DattorroPlate::farthestTap (int line, float lineDelay) noexcept
{
    int farthest = 0;

    for (const auto& taps : outputTaps)
        for (const auto& tap : taps)
            if (tap.line == line)
                farthest = std::max (farthest, offsetOf (tap, lineDelay));

    return farthest;
}

// Every tank line runs once per sample, so over a run the cell a tap reads
// moves one back per sample; every tap lies further back than anything a run
// writes (the closest is 122 samples back, and the rings hold the farthest).
// So each run's outputs are summed before it, term after term.
void DattorroPlate::startRun (DelayLines& lines, const ReverbRun& run) noexcept
{
    const int channel = run.channel;
    const auto& d = run.tables.delayTimes;
    const auto& G = run.tables.gainValues;

    switch (reverbVariantFor<DattorroVariant> (run.variant))
    {
        case DattorroVariant::noDamping:   damping = 0.0f; break;
        case DattorroVariant::softDamping: damping = 0.05f; break;
        case DattorroVariant::hardDamping: damping = 0.5f; break;
    }

    decay = 0.5 * static_cast<double> (run.knobs.time) + 0.3;

    for (int line = 0; line < 4; ++line)
        diffuserGains[line] = run.knobs.diffusion * G[line][channel];

    // The tank all-passes' gains are not scaled by Diffusion.
    for (int i = 0; i < 4; ++i)
        tankGains[i] = G[4 + 2 * i][channel];

    int offsets[7];   // behind the write positions after the run's first sample

    for (int t = 0; t < 7; ++t)
    {
        const auto& tap = outputTaps[channel][t];
        offsets[t] = offsetOf (tap, d[tap.line][channel]) & (lines.capacity() - 1);
        jassert (offsets[t] > run.length);
        lines.prefetchBehind (tap.line, offsets[t] - 1, run.length, run.length);
    }

    // Sample n's taps sit behind the write positions its all-passes just
    // moved: n + 1 below the run's first.
    std::fill (outputs, outputs + run.length, 0.0f);

    for (int t = 0; t < 7; ++t)
    {
        const double weight = outputTaps[channel][t].weight;
        lines.forEachTapCell (outputTaps[channel][t].line, offsets[t] - 1, run.length,
                              [this, weight] (int n, float cell) { outputs[n] = addTap (outputs[n], weight, cell); });
    }
}

forcedinline float DattorroPlate::process (DelayLines& lines, float x, int n) noexcept
{
    // One coefficient serves the input low-pass and both dampers.
    const float k = damping;
    inputLowPass = finiteOrZero (inputLowPass * k + x * (1.0f - k));

    float u = lines.allPass (0, inputLowPass, diffuserGains[0]);
    u = lines.allPass (1, u, diffuserGains[1]);
    u = lines.allPass (2, u, diffuserGains[2]);
    u = lines.allPass (3, u, diffuserGains[3]);

    // Each branch hears the other's end from the previous sample.
    const auto inA = static_cast<float> (endB * decay + u);
    const auto inB = static_cast<float> (endA * decay + u);

    float t = lines.allPass (4, inA, tankGains[0]);
    t = lines.delay (5, t);
    dampingA = finiteOrZero (dampingA * k + t * (1.0f - k));
    t = lines.allPass (6, static_cast<float> (dampingA * decay), tankGains[1]);
    endA = finiteOrZero (lines.delay (7, t));

    t = lines.allPass (8, inB, tankGains[2]);
    t = lines.delay (9, t);
    dampingB = finiteOrZero (dampingB * k + t * (1.0f - k));
    t = lines.allPass (10, static_cast<float> (dampingB * decay), tankGains[3]);
    endB = finiteOrZero (lines.delay (11, t));

    return finiteOrZero (outputs[n]);
}

template struct SampleLoop<DattorroPlate>;

#include "PluginProcessor.h"
#include "FiniteOrZero.h"
#include "ForEachLine.h"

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
} // namespace

float VelmoraAudioProcessor::Dattorro (float x, int channel)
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
        u = allPass (line, channel, u, d[line][row], diffusion * G[line][row]);
    });

    // Each branch hears the other's end from the previous sample.
    const double decay = 0.5 * time + 0.3;
    const auto inA = static_cast<float> (endB * decay + u);
    const auto inB = static_cast<float> (endA * decay + u);

    // The branch's first line comes as a type, so that its lines are constants.
    const auto runBranch = [&] (float in, auto firstLineConstant, float& damping, float& end)
    {
        constexpr int firstLine = decltype (firstLineConstant)::value;
        float t = allPass (firstLine, channel, in, d[firstLine][row], G[firstLine][row]);
        t = delay (firstLine + 1, channel, t, d[firstLine + 1][row]);
        damping = finiteOrZero (damping * k + t * (1.0f - k));
        t = allPass (firstLine + 2, channel, static_cast<float> (damping * decay),
                     d[firstLine + 2][row], G[firstLine + 2][row]);
        end = finiteOrZero (delay (firstLine + 3, channel, t, d[firstLine + 3][row]));
    };

    runBranch (inA, std::integral_constant<int, 4>(), dampingA, endA);
    runBranch (inB, std::integral_constant<int, 8>(), dampingB, endB);

    // The taps sit behind the all-passes' write positions, just moved.
    float r = 0.0f;

    for (const auto& tap : outputTaps[channel])
    {
        const int lineDelay = tap.addsLineDelay ? static_cast<int> (d[tap.line][row]) : 0;
        const float cell = ringCell (tap.line, channel,
                                     delayBuffers[channel].writeIndex[tap.line] + lineDelay + tap.offset);
        r = static_cast<float> (r + tap.weight * cell);
    }

    return finiteOrZero (r);
}

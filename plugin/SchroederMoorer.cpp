#include "PluginProcessor.h"
#include "ForEachLine.h"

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

template <typename Lines>
float VelmoraAudioProcessor::moorerSample (Lines& lines, float x, int channel) noexcept
{
    // The variant only chose the tap set the early reflections read.
    float s = 0.5f * lines.earlyReflectionsMoorer (11, x);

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
    return moorerSample (lines, x, channel);
}

void VelmoraAudioProcessor::runSchroeder (float* wet, int length, int channel) noexcept
{
    runAlgorithm (wet, length, channel, [this, channel] (auto& lines, float x, int) { return schroederSample (lines, x, channel); });
}

void VelmoraAudioProcessor::runMoorer (float* wet, int length, int channel) noexcept
{
    runAlgorithm (wet, length, channel, [this, channel] (auto& lines, float x, int) { return moorerSample (lines, x, channel); });
}

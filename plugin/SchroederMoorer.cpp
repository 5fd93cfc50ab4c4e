#include "PluginProcessor.h"
#include "ForEachLine.h"

template <int firstComb, int lastComb>
float VelmoraAudioProcessor::schroederCombs (float x, int channel, double time) noexcept
{
    // Every comb hears the same input; even lines loop with a negative gain.
    const int row = tableRowOf (channel);
    float sum = 0.0f;

    forEachLine<firstComb, lastComb> ([&] (int line)
    {
        const double base = gainValues[line][row];
        const auto g = static_cast<float> (line % 2 == 0 ? base - 0.3 * time : base + 0.3 * time);
        sum += feedbackComb (line, channel, x, delayTimes[line][row], g);
    });

    return sum;
}

float VelmoraAudioProcessor::SchroederReverb (float x, int channel)
{
    const double time = valueOf (*reverbTimeKnob);
    const double diffusion = valueOf (*diffusionAmountKnob);
    const int row = tableRowOf (channel);
    float s = 0.0f;

    switch (runningVariantAs<SchroederVariant>())
    {
        case SchroederVariant::fourCombs:  s = schroederCombs<2, 5> (x, channel, time) * 0.25f; break;
        case SchroederVariant::sixCombs:   s = schroederCombs<1, 6> (x, channel, time) * 0.16666667f; break;
        case SchroederVariant::eightCombs: s = schroederCombs<0, 7> (x, channel, time) * 0.125f; break;
    }

    forEachLine<8, 10> ([&] (int line)
    {
        const auto g = static_cast<float> (gainValues[line][row] * (diffusion * 0.5) + 0.4);
        s = allPass (line, channel, s, delayTimes[line][row], g);
    });

    return s;
}

float VelmoraAudioProcessor::MoorerReverb (float x, int channel)
{
    // The variant only chose the tap set the early reflections read.
    float s = 0.5f * earlyReflectionsMoorer (11, channel, x);

    const double time = valueOf (*reverbTimeKnob);
    const float diffusion = valueOf (*diffusionAmountKnob);
    const int row = tableRowOf (channel);

    forEachLine<1, 6> ([&] (int line)
    {
        const double base = gainValues[line][row];
        const auto g = static_cast<float> (line % 2 == 1 ? base - 0.3 * time : base + 0.3 * time);
        s = s + feedbackCombMoorer (line, channel, x, delayTimes[line][row], g);
    });

    s = s * 0.16666667f;

    forEachLine<8, 10> ([&] (int line)
    {
        s = allPass (line, channel, s, delayTimes[line][row], diffusion * gainValues[line][row]);
    });

    return s;
}

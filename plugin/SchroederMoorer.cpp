#include "PluginProcessor.h"

float VelmoraAudioProcessor::SchroederReverb (float x, int channel)
{
    int firstComb = 0, lastComb = 7;
    float scale = 0.125f;

    switch (runningVariantAs<SchroederVariant>())
    {
        case SchroederVariant::fourCombs:  firstComb = 2; lastComb = 5; scale = 0.25f; break;
        case SchroederVariant::sixCombs:   firstComb = 1; lastComb = 6; scale = 0.16666667f; break;
        case SchroederVariant::eightCombs: break;
    }

    const double time = valueOf (*reverbTimeKnob);
    const double diffusion = valueOf (*diffusionAmountKnob);

    // Every comb hears the same input; even lines loop with a negative gain.
    float sum = 0.0f;

    for (int line = firstComb; line <= lastComb; ++line)
    {
        const double base = gainValues[line][channel];
        const auto g = static_cast<float> (line % 2 == 0 ? base - 0.3 * time : base + 0.3 * time);
        sum += feedbackComb (line, channel, x, delayTimes[line][channel], g);
    }

    float s = sum * scale;

    for (int line = 8; line <= 10; ++line)
    {
        const auto g = static_cast<float> (gainValues[line][channel] * (diffusion * 0.5) + 0.4);
        s = allPass (line, channel, s, delayTimes[line][channel], g);
    }

    return s;
}

float VelmoraAudioProcessor::MoorerReverb (float x, int channel)
{
    // The variant only chose the tap set the early reflections read.
    float s = 0.5f * earlyReflectionsMoorer (11, channel, x);

    const double time = valueOf (*reverbTimeKnob);
    const float diffusion = valueOf (*diffusionAmountKnob);

    for (int line = 1; line <= 6; ++line)
    {
        const double base = gainValues[line][channel];
        const auto g = static_cast<float> (line % 2 == 1 ? base - 0.3 * time : base + 0.3 * time);
        s = s + feedbackCombMoorer (line, channel, x, delayTimes[line][channel], g);
    }

    s = s * 0.16666667f;

    for (int line = 8; line <= 10; ++line)
        s = allPass (line, channel, s, delayTimes[line][channel], diffusion * gainValues[line][channel]);

    return s;
}

#include "PluginProcessor.h"
#include "FiniteOrZero.h"

float VelmoraAudioProcessor::FDN (float x, int channel)
{
    if (! hasState (channel))
        return x;

    const auto& d = delayTimes;
    const auto& G = gainValues;
    const double time = valueOf (*reverbTimeKnob);
    const double diffusion = valueOf (*diffusionAmountKnob);

    // Four diffusing all-passes in front of the network.
    float a = x;

    for (int line = 7; line <= 10; ++line)
    {
        const auto g = static_cast<float> (G[line][channel] * (diffusion * 0.7 + 0.3));
        a = allPass (line, channel, a, d[line][channel], g);
    }

    // Network lines 0 to 3 run on rings 0 to 3 with the delays of lines 4 to 7.
    float o[4];

    for (int i = 0; i < 4; ++i)
    {
        o[i] = delay (i, channel, fdnFeedback[i][channel] + a, d[4 + i][channel]);
        fdnLineOutputs[i][channel] = o[i];
    }

    // The matrix rows, each summed left to right over its non-zero entries.
    float rows[4];
    double loopGain = 0.0;

    switch (runningVariantAs<FdnVariant>())
    {
        case FdnVariant::stautnerMatrix:
            loopGain = 0.25 * time + 0.4;
            rows[0] = o[1] + o[2];
            rows[1] = -o[0] - o[3];
            rows[2] = o[0] - o[3];
            rows[3] = o[1] - o[2];
            break;

        case FdnVariant::hadamardMatrix:
            loopGain = 0.15 * time + 0.28;
            rows[0] = o[0] + o[1] + o[2] + o[3];
            rows[1] = o[0] - o[1] + o[2] - o[3];
            rows[2] = o[0] + o[1] - o[2] - o[3];
            rows[3] = o[0] - o[1] - o[2] + o[3];
            break;

        case FdnVariant::householderMatrix:
            loopGain = 0.181 * time + 0.29;
            rows[0] = o[0] - o[1] - o[2] - o[3];
            rows[1] = -o[0] + o[1] - o[2] - o[3];
            rows[2] = -o[0] - o[1] + o[2] - o[3];
            rows[3] = -o[0] - o[1] - o[2] + o[3];
            break;
    }

    for (int i = 0; i < 4; ++i)
        fdnFeedback[i][channel] = finiteOrZero (static_cast<float> (rows[i] * loopGain));

    float r = a;

    for (int i = 0; i < 4; ++i)
        r = static_cast<float> (r + 0.4 * o[i]);

    // An overflow stays here rather than in the output filters' memories.
    return finiteOrZero (0.5f * r);
}

#include "PluginProcessor.h"
#include "FiniteOrZero.h"
#include "ForEachLine.h"

template <typename Lines>
float VelmoraAudioProcessor::fdnSample (Lines& lines, float x, int channel) noexcept
{
    if (! hasState (channel))
        return x;

    const int row = tableRowOf (channel);   // channel, visibly in range
    const auto& d = delayTimes;
    const auto& G = gainValues;
    const double time = valueOf (*reverbTimeKnob);
    const double diffusion = valueOf (*diffusionAmountKnob);

    // Four diffusing all-passes in front of the network.
    float a = x;

    forEachLine<7, 10> ([&] (int line)
    {
        const auto g = static_cast<float> (G[line][row] * (diffusion * 0.7 + 0.3));
        a = lines.allPass (line, a, d[line][row], g);
    });

    // Network lines 0 to 3 run on rings 0 to 3 with the delays of lines 4 to 7.
    const auto lineOutput = [&] (int i)
    {
        const float o = lines.delay (i, fdnFeedback[i][row] + a, d[4 + i][row]);
        fdnLineOutputs[i][row] = o;
        return o;
    };

    const float o0 = lineOutput (0);
    const float o1 = lineOutput (1);
    const float o2 = lineOutput (2);
    const float o3 = lineOutput (3);

    // The matrix rows, each summed left to right over its non-zero entries,
    // times the loop gain; all four from this sample's outputs.
    const auto feedBack = [&] (double loopGain, float row0, float row1, float row2, float row3)
    {
        const float rows[] = { row0, row1, row2, row3 };

        for (int i = 0; i < 4; ++i)
            fdnFeedback[i][row] = finiteOrZero (static_cast<float> (rows[i] * loopGain));
    };

    switch (runningVariantAs<FdnVariant>())
    {
        case FdnVariant::stautnerMatrix:
            feedBack (0.25 * time + 0.4, o1 + o2, -o0 - o3, o0 - o3, o1 - o2);
            break;

        case FdnVariant::hadamardMatrix:
            feedBack (0.15 * time + 0.28, o0 + o1 + o2 + o3, o0 - o1 + o2 - o3, o0 + o1 - o2 - o3, o0 - o1 - o2 + o3);
            break;

        case FdnVariant::householderMatrix:
            feedBack (0.181 * time + 0.29, o0 - o1 - o2 - o3, -o0 + o1 - o2 - o3, -o0 - o1 + o2 - o3,
                      -o0 - o1 - o2 + o3);
            break;
    }

    float r = a;
    r = static_cast<float> (r + 0.4 * o0);
    r = static_cast<float> (r + 0.4 * o1);
    r = static_cast<float> (r + 0.4 * o2);
    r = static_cast<float> (r + 0.4 * o3);

    // An overflow stays here rather than in the output filters' memories.
    return finiteOrZero (0.5f * r);
}

float VelmoraAudioProcessor::FDN (float x, int channel)
{
    CallByCallLines lines (*this, channel);
    return fdnSample (lines, x, channel);
}

void VelmoraAudioProcessor::runFdn (float* wet, int length, int channel) noexcept
{
    runAlgorithm (wet, length, channel, [this, channel] (auto& lines, float x, int) { return fdnSample (lines, x, channel); });
}

#include "Reverbs.h"

void FeedbackDelayNetwork::startRun (DelayLines&, const ReverbRun& run) noexcept
{
    const double time = run.knobs.time;
    const double diffusion = run.knobs.diffusion;

    for (int i = 0; i < 4; ++i)
        allPassGains[i] = static_cast<float> (run.tables.gainValues[7 + i][run.channel] * (diffusion * 0.7 + 0.3));

    variant = reverbVariantFor<FdnVariant> (run.variant);

    switch (variant)
    {
        case FdnVariant::stautnerMatrix:    loopGain = 0.25 * time + 0.4; break;
        case FdnVariant::hadamardMatrix:    loopGain = 0.15 * time + 0.28; break;
        case FdnVariant::householderMatrix: loopGain = 0.181 * time + 0.29; break;
    }
}

forcedinline float FeedbackDelayNetwork::process (DelayLines& lines, float x, int) noexcept
{
    // Four diffusing all-passes in front of the network.
    float a = lines.allPass (7, x, allPassGains[0]);
    a = lines.allPass (8, a, allPassGains[1]);
    a = lines.allPass (9, a, allPassGains[2]);
    a = lines.allPass (10, a, allPassGains[3]);

    // Network lines 0 to 3 run on rings 0 to 3.
    for (int i = 0; i < 4; ++i)
        lineOutputs[i] = lines.delay (i, feedback[i] + a);

    const float o0 = lineOutputs[0], o1 = lineOutputs[1], o2 = lineOutputs[2], o3 = lineOutputs[3];

    // The matrix rows, each summed left to right over its non-zero entries,
    // times the loop gain; all four from this sample's outputs.
    const auto feedBack = [this] (float row0, float row1, float row2, float row3)
    {
        const float rows[] = { row0, row1, row2, row3 };

        for (int i = 0; i < 4; ++i)
            feedback[i] = finiteOrZero (static_cast<float> (rows[i] * loopGain));
    };

    switch (variant)
    {
        case FdnVariant::stautnerMatrix:
            feedBack (o1 + o2, -o0 - o3, o0 - o3, o1 - o2);
            break;

        case FdnVariant::hadamardMatrix:
            feedBack (o0 + o1 + o2 + o3, o0 - o1 + o2 - o3, o0 + o1 - o2 - o3, o0 - o1 - o2 + o3);
            break;

        case FdnVariant::householderMatrix:
            feedBack (o0 - o1 - o2 - o3, -o0 + o1 - o2 - o3, -o0 - o1 + o2 - o3, -o0 - o1 - o2 + o3);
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

template struct SampleLoop<FeedbackDelayNetwork>;

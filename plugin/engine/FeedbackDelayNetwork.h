#pragma once

#include "DelayLines.h"
#include "DelayTables.h"
#include "KnobValues.h"

// Four diffusing all-passes on lines 7 to 10, then four delay lines mixed
// back into their inputs through the variant's matrix. The network's lines 0
// to 3 run on rings 0 to 3 with the delays of lines 4 to 7.
class FeedbackDelayNetwork
{
public:
    // What each channel carries from sample to sample.
    struct State
    {
        float lineOutputs[4] {};   // this sample's
        float feedback[4] {};      // for the next sample
    };

    State state[2];

    void run (const ReverbRun& run) noexcept
    {
        const double time = run.knobs.time;
        const double diffusion = run.knobs.diffusion;
        const auto variant = reverbVariantFor<FdnVariant> (run.variant);

        // Each matrix's loop gain: slope and offset over Time.
        constexpr double loopGains[][2] = { { 0.25, 0.4 }, { 0.15, 0.28 }, { 0.181, 0.29 } };
        const auto& [slope, offset] = loopGains[static_cast<int> (variant)];
        const double loopGain = slope * time + offset;

        float allPassGains[2][4];

        for (int i = 0; i < run.count; ++i)
        {
            const int ch = run.channel (i);
            const auto& d = run.tables.delayTimes;
            const DelayLines::Read reads[] = { { 7, d[7][ch] }, { 8, d[8][ch] }, { 9, d[9][ch] }, { 10, d[10][ch] },
                                               { 0, d[4][ch] }, { 1, d[5][ch] }, { 2, d[6][ch] }, { 3, d[7][ch] } };

            for (int a = 0; a < 4; ++a)
                allPassGains[i][a] = static_cast<float> (run.tables.gainValues[7 + a][ch] * (diffusion * 0.7 + 0.3));

            run.lines[i]->startRun (reads, 8, run.knobs.modulation, run.length);
        }

        run.makeSamples ([&] (int i, DelayLines& lines, float x, int) __attribute__ ((always_inline))
        {
            auto& s = state[run.channel (i)];

            float a = lines.allPass (7, x, allPassGains[i][0]);
            a = lines.allPass (8, a, allPassGains[i][1]);
            a = lines.allPass (9, a, allPassGains[i][2]);
            a = lines.allPass (10, a, allPassGains[i][3]);

            for (int line = 0; line < 4; ++line)
                s.lineOutputs[line] = lines.delay (line, s.feedback[line] + a);

            const float o0 = s.lineOutputs[0], o1 = s.lineOutputs[1], o2 = s.lineOutputs[2], o3 = s.lineOutputs[3];

            // The matrix rows, each summed left to right over its non-zero
            // entries, times the loop gain; all four from this sample's outputs.
            const auto feedBack = [&s, loopGain] (float row0, float row1, float row2, float row3)
            {
                const float rows[] = { row0, row1, row2, row3 };

                for (int line = 0; line < 4; ++line)
                    s.feedback[line] = finiteOrZero (static_cast<float> (rows[line] * loopGain));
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
        });
    }
};

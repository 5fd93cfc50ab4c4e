#pragma once

#include "DelayLines.h"
#include "DelayTables.h"
#include "KnobValues.h"

// Parallel combs on lines 0 to 7 (the variant runs four, six or eight of
// them, from the middle out), then three all-passes in series on lines 8 to 10.
class Schroeder
{
public:
    void run (const ReverbRun& run) noexcept
    {
        int firstComb = 2, lastComb = 5;
        float scale = 0.25f;

        switch (reverbVariantFor<SchroederVariant> (run.variant))
        {
            case SchroederVariant::fourCombs:  firstComb = 2; lastComb = 5; scale = 0.25f; break;
            case SchroederVariant::sixCombs:   firstComb = 1; lastComb = 6; scale = 0.16666667f; break;
            case SchroederVariant::eightCombs: firstComb = 0; lastComb = 7; scale = 0.125f; break;
        }

        const double time = run.knobs.time;
        const double diffusion = run.knobs.diffusion;
        float gains[2][11];   // each channel's, by line

        for (int i = 0; i < run.count; ++i)
        {
            const auto& G = run.tables.gainValues;
            const int ch = run.channel (i);
            DelayLines::Read reads[11];
            int numReads = 0;

            // Even lines loop with a negative gain.
            for (int line = 0; line < 8; ++line)
            {
                const double base = G[line][ch];
                gains[i][line] = static_cast<float> (line % 2 == 0 ? base - 0.3 * time : base + 0.3 * time);

                if (line >= firstComb && line <= lastComb)
                    reads[numReads++] = { line, run.tables.delayTimes[line][ch] };
            }

            for (int line = 8; line <= 10; ++line)
            {
                gains[i][line] = static_cast<float> (G[line][ch] * (diffusion * 0.5) + 0.4);
                reads[numReads++] = { line, run.tables.delayTimes[line][ch] };
            }

            run.lines[i]->startRun (reads, numReads, run.knobs.modulation, run.length);
        }

        run.makeSamples ([&] (int i, DelayLines& lines, float x, int) __attribute__ ((always_inline))
        {
            // Every comb hears the same input.
            float sum = 0.0f;

            for (int line = firstComb; line <= lastComb; ++line)
                sum += lines.feedbackComb (line, x, gains[i][line]);

            float s = sum * scale;
            s = lines.allPass (8, s, gains[i][8]);
            s = lines.allPass (9, s, gains[i][9]);
            return lines.allPass (10, s, gains[i][10]);
        });
    }
};

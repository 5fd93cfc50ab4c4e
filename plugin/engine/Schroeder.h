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
        const CombSet combs = combSets[reverbVariantIndexFor (run.variant)];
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

                if (line >= combs.first && line <= combs.last)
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

            for (int line = combs.first; line <= combs.last; ++line)
                sum += lines.feedbackComb (line, x, gains[i][line]);

            float s = sum * combs.scale;
            s = lines.allPass (8, s, gains[i][8]);
            s = lines.allPass (9, s, gains[i][9]);
            return lines.allPass (10, s, gains[i][10]);
        });
    }

private:
    // Each variant's combs, four, six or eight lines from the middle out, and
    // the scale of their sum.
    struct CombSet
    {
        int first, last;
        float scale;
    };

    static constexpr CombSet combSets[3] = { { 2, 5, 0.25f }, { 1, 6, 0.16666667f }, { 0, 7, 0.125f } };
};

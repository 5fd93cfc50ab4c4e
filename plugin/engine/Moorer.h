#pragma once

#include "DelayLines.h"
#include "DelayTables.h"
#include "KnobValues.h"

#include <algorithm>

// Early reflections on line 11 and six low-pass combs on lines 1 to 6, then
// three all-passes on lines 8 to 10. The variant only chooses the tap set
// the early reflections read.
class Moorer
{
public:
    static constexpr int earlyReflectionsLine = 11;
    static constexpr int numTaps = DelayTables::numEarlyReflectionTaps;

    void run (const ReverbRun& run) noexcept
    {
        const double time = run.knobs.time;
        float gains[2][11];   // each channel's, by line
        float reflections[2][DelayLines::maxRunLength];

        for (int i = 0; i < run.count; ++i)
        {
            const auto& G = run.tables.gainValues;
            const int ch = run.channel (i);
            auto& lines = *run.lines[i];
            DelayLines::Read reads[9];
            int numReads = 0;

            // Odd lines loop with a negative gain. Each comb also reads the
            // cells 6000 calls back.
            for (int line = 1; line <= 6; ++line)
            {
                const double base = G[line][ch];
                gains[i][line] = static_cast<float> (line % 2 == 1 ? base - 0.3 * time : base + 0.3 * time);
                reads[numReads++] = { line, run.tables.delayTimes[line][ch] };
                lines.prefetchBehind (line, 6000, run.length, run.length);
            }

            for (int line = 8; line <= 10; ++line)
            {
                gains[i][line] = run.knobs.diffusion * G[line][ch];
                reads[numReads++] = { line, run.tables.delayTimes[line][ch] };
            }

            lines.startRun (reads, numReads, run.knobs.modulation, run.length);
            earlyReflections (lines, earlyReflectionsLine, run.tables, ch, run.samples[i], run.length, reflections[i]);
        }

        run.makeSamples ([&] (int i, DelayLines& lines, float x, int n) __attribute__ ((always_inline))
        {
            float s = 0.5f * reflections[i][n];

            // The combs hear the reverb's input, not the early reflections.
            for (int line = 1; line <= 6; ++line)
                s = s + lines.feedbackCombMoorer (line, x, gains[i][line]);

            s = s * 0.16666667f;
            s = lines.allPass (8, s, gains[i][8]);
            s = lines.allPass (9, s, gains[i][9]);
            return lines.allPass (10, s, gains[i][10]);
        });
    }

    // The early reflections of a run of inputs x on a line that nothing else
    // writes or reads: each sample is written, then its own value plus the
    // channel's taps (offsets behind the write position, gains) is its
    // reflection, the terms added tap after tap. Over a run, a tap moves one
    // cell back per sample: up to its offset it reads cells written before
    // the run, after that the run's own inputs, so the whole run is summed
    // before its inputs are written.
    static void earlyReflections (DelayLines& lines, int line, const DelayTables& tables, int channel, const float* x,
                                  int length, float* reflections) noexcept
    {
        std::copy (x, x + length, reflections);

        for (int tap = 0; tap < numTaps; ++tap)
        {
            const int offset = tables.erTapOffsets[tap][channel] & (lines.capacity() - 1);
            const float gain = tables.erTapGains[tap][channel];
            lines.addTapTerms (line, offset, length, x, reflections, [gain] (float sum, float cell) { return gain * cell + sum; });
        }

        for (int n = 0; n < length; ++n)
            lines.writeAndAdvance (line, x[n]);
    }
};

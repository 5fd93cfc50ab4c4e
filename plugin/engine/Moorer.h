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
        int tapOffsets[2][numTaps];
        float tapGains[2][numTaps];
        float reflections[2][DelayLines::maxRunLength];
        bool reflectionsAhead[2] {};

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

            for (int tap = 0; tap < numTaps; ++tap)
            {
                tapOffsets[i][tap] = run.tables.erTapOffsets[tap][ch];
                tapGains[i][tap] = run.tables.erTapGains[tap][ch];
            }

            lines.startRun (reads, numReads, run.knobs.modulation, run.length);
            reflectionsAhead[i] = sumEarlyReflectionsAhead (lines, run.samples[i], run.length, tapOffsets[i], tapGains[i],
                                                            reflections[i]);
        }

        run.makeSamples ([&] (int i, DelayLines& lines, float x, int n) __attribute__ ((always_inline))
        {
            float s = 0.5f * (reflectionsAhead[i] ? reflections[i][n]
                                                  : lines.earlyReflections (earlyReflectionsLine, x, tapOffsets[i], tapGains[i]));

            // The combs hear the reverb's input, not the early reflections.
            for (int line = 1; line <= 6; ++line)
                s = s + lines.feedbackCombMoorer (line, x, gains[i][line]);

            s = s * 0.16666667f;
            s = lines.allPass (8, s, gains[i][8]);
            s = lines.allPass (9, s, gains[i][9]);
            return lines.allPass (10, s, gains[i][10]);
        });
    }

private:
    // The early reflections' line is written and read by nothing else, once
    // per sample, so over a run its taps move one cell back per sample. Where
    // every tap either reads the sample's own input (offset 0) or lies
    // further back than anything the run writes, the run's reflections are
    // summed ahead from its inputs x, term after term as earlyReflections
    // adds them; the inputs are then written in order. False, changing
    // nothing, where a tap would meet an earlier sample's write: then each
    // sample sums its own.
    static bool sumEarlyReflectionsAhead (DelayLines& lines, const float* x, int length, const int (&tapOffsets)[numTaps],
                                          const float (&tapGains)[numTaps], float* reflections) noexcept
    {
        constexpr int line = earlyReflectionsLine;
        int offsets[numTaps];   // behind the run's first write position

        for (int tap = 0; tap < numTaps; ++tap)
        {
            offsets[tap] = tapOffsets[tap] & (lines.capacity() - 1);

            if (offsets[tap] != 0 && offsets[tap] < length)
                return false;
        }

        // Tap after tap over the whole run, so that each sample adds its
        // terms in the order earlyReflections adds them.
        std::copy (x, x + length, reflections);

        for (int tap = 0; tap < numTaps; ++tap)
        {
            const float gain = tapGains[tap];
            const auto add = [reflections, gain] (int n, float cell) { reflections[n] = gain * cell + reflections[n]; };

            if (offsets[tap] == 0)
                for (int n = 0; n < length; ++n)
                    add (n, x[n]);
            else
                lines.forEachTapCell (line, offsets[tap], length, add);
        }

        for (int n = 0; n < length; ++n)
            lines.writeAndAdvance (line, x[n]);

        return true;
    }
};

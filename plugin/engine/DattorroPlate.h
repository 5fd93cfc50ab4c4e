#pragma once

#include "DelayLines.h"
#include "DelayTables.h"
#include "KnobValues.h"

#include <algorithm>

// Dattorro's plate: an input low-pass and four diffusers (lines 0 to 3), a
// tank of two branches (lines 4 to 7 and 8 to 11), and seven output taps on
// the tank's all-pass rings.
class DattorroPlate
{
public:
    // What each channel carries from sample to sample: the input low-pass,
    // the two dampers, the two branches' ends.
    struct State
    {
        float inputLowPass = 0.0f, dampingA = 0.0f, dampingB = 0.0f, endA = 0.0f, endB = 0.0f;
    };

    State state[2];

    // The farthest back the output taps of either channel read on a line,
    // given that line's delay in samples.
    static int farthestTap (int line, float lineDelay) noexcept
    {
        int farthest = 0;

        for (const auto& taps : outputTaps)
            for (const auto& tap : taps)
                if (tap.line == line)
                    farthest = std::max (farthest, offsetOf (tap, lineDelay));

        return farthest;
    }

    void run (const ReverbRun& run) noexcept
    {
        // One coefficient serves the input low-pass and both dampers: none,
        // soft or hard damping.
        constexpr float dampings[] = { 0.0f, 0.05f, 0.5f };
        const float k = dampings[reverbVariantIndexFor (run.variant)];
        const double decay = 0.5 * static_cast<double> (run.knobs.time) + 0.3;
        float gains[2][11];   // each channel's, by line
        float outputs[2][DelayLines::maxRunLength];

        for (int i = 0; i < run.count; ++i)
        {
            const int ch = run.channel (i);
            const auto& d = run.tables.delayTimes;
            auto& lines = *run.lines[i];
            DelayLines::Read reads[12];

            for (int line = 0; line < 12; ++line)
                reads[line] = { line, d[line][ch] };

            // The tank all-passes' gains are not scaled by Diffusion.
            for (const int line : { 0, 1, 2, 3 })
                gains[i][line] = run.knobs.diffusion * run.tables.gainValues[line][ch];

            for (const int line : { 4, 6, 8, 10 })
                gains[i][line] = run.tables.gainValues[line][ch];

            int offsets[7];   // behind the write positions after the run's first sample

            for (int t = 0; t < 7; ++t)
            {
                const auto& tap = outputTaps[ch][t];
                offsets[t] = offsetOf (tap, d[tap.line][ch]) & (lines.capacity() - 1);
                jassert (offsets[t] > run.length);
                lines.prefetchBehind (tap.line, offsets[t] - 1, run.length, run.length);
            }

            lines.startRun (reads, 12, run.knobs.modulation, run.length);

            // Every tank line runs once per sample, so over a run the cell a
            // tap reads moves one back per sample; every tap lies further back
            // than anything a run writes (the closest is 122 samples back, and
            // the rings hold the farthest). So each run's outputs are summed
            // before it, term after term. Sample n's taps sit behind the write
            // positions its all-passes just moved: n + 1 below the run's first.
            std::fill (outputs[i], outputs[i] + run.length, 0.0f);

            for (int t = 0; t < 7; ++t)
            {
                const double weight = outputTaps[ch][t].weight;
                lines.addTapTerms (outputTaps[ch][t].line, offsets[t] - 1, run.length, nullptr, outputs[i],
                                   [weight] (float sum, float cell) { return static_cast<float> (sum + weight * cell); });
            }
        }

        run.makeSamples ([&] (int i, DelayLines& lines, float x, int n) __attribute__ ((always_inline))
        {
            auto& s = state[run.channel (i)];
            s.inputLowPass = finiteOrZero (s.inputLowPass * k + x * (1.0f - k));

            float u = lines.allPass (0, s.inputLowPass, gains[i][0]);
            u = lines.allPass (1, u, gains[i][1]);
            u = lines.allPass (2, u, gains[i][2]);
            u = lines.allPass (3, u, gains[i][3]);

            // Each branch hears the other's end from the previous sample.
            const auto inA = static_cast<float> (s.endB * decay + u);
            const auto inB = static_cast<float> (s.endA * decay + u);

            float t = lines.allPass (4, inA, gains[i][4]);
            t = lines.delay (5, t);
            s.dampingA = finiteOrZero (s.dampingA * k + t * (1.0f - k));
            t = lines.allPass (6, static_cast<float> (s.dampingA * decay), gains[i][6]);
            s.endA = finiteOrZero (lines.delay (7, t));

            t = lines.allPass (8, inB, gains[i][8]);
            t = lines.delay (9, t);
            s.dampingB = finiteOrZero (s.dampingB * k + t * (1.0f - k));
            t = lines.allPass (10, static_cast<float> (s.dampingB * decay), gains[i][10]);
            s.endB = finiteOrZero (lines.delay (11, t));

            return finiteOrZero (outputs[i][n]);
        });
    }

private:
    // One term of a channel's output: a cell of a tank all-pass ring, read at
    // a fixed number of samples behind the line's write position (plus the
    // line's own delay where addsLineDelay is set), with its sign; added to
    // the sum in double and rounded to float.
    struct OutputTap
    {
        int line;
        bool addsLineDelay;
        int offset;
        double weight;
    };

    static constexpr bool afterLineDelay = true, fromWritePosition = false;

    static constexpr OutputTap outputTaps[2][7] = {
        { { 8, afterLineDelay, 267, 0.6 },
          { 8, afterLineDelay, 2975, 0.6 },
          { 10, fromWritePosition, 1914, -0.6 },
          { 10, afterLineDelay, 1997, 0.6 },
          { 4, afterLineDelay, 1991, -0.6 },
          { 6, fromWritePosition, 188, -0.6 },
          { 6, afterLineDelay, 1067, -0.6 } },
        { { 4, afterLineDelay, 354, 0.6 },
          { 4, afterLineDelay, 3628, 0.6 },
          { 6, fromWritePosition, 1229, -0.6 },
          { 6, afterLineDelay, 2674, 0.6 },
          { 8, afterLineDelay, 2112, -0.6 },
          { 10, fromWritePosition, 336, -0.6 },
          { 10, afterLineDelay, 122, -0.6 } },
    };

    // How far behind its line's write position a tap reads, once the line
    // has run for the sample.
    static int offsetOf (const OutputTap& tap, float lineDelay) noexcept
    {
        return (tap.addsLineDelay ? static_cast<int> (lineDelay) : 0) + tap.offset;
    }
};

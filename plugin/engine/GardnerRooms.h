#pragma once

#include "DelayLines.h"
#include "DelayTables.h"
#include "KnobValues.h"

#include <algorithm>

// Gardner's three rooms, each after a decorrelating pair of all-passes on
// lines 10 and 11, and each closed by a second-order low-pass in its loop.
class GardnerRooms
{
public:
    // What each channel carries from sample to sample: the loop filter's
    // inputs x0, x1, x2, outputs y1, y2, and its latest output f, the loop's
    // feedback.
    struct State
    {
        float x0 = 0.0f, x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f, f = 0.0f;
    };

    State state[2];

    void run (const ReverbRun& run) noexcept
    {
        const auto room = reverbVariantFor<GardnerVariant> (run.variant);
        const double time = run.knobs.time;
        const double loopGain = room == GardnerVariant::smallRoom    ? 0.21 * time + 0.24
                                : room == GardnerVariant::mediumRoom ? 0.4 * time + 0.3
                                                                     : 0.38 * time + 0.3;

        // The decorrelating pair; only it follows Diffusion.
        const double inputScale = static_cast<double> (run.knobs.diffusion) * 0.75 + 0.25;
        Channel channels[2];

        for (int i = 0; i < run.count; ++i)
            channels[i] = startChannel (run, room, i, inputScale);

        run.makeSamples ([&] (int i, DelayLines& lines, float x, int) __attribute__ ((always_inline))
        {
            auto& s = state[run.channel (i)];
            const auto& c = channels[i];
            const auto loopSum = [&s, loopGain] (float signal) { return static_cast<float> (s.f * loopGain + signal); };
            const auto nestedStage = [&lines, &c] (int index)
            {
                if (const auto& stage = c.stages[index]; stage.runs)
                    lines.nestedAllPass2 (stage.line, stage.a, stage.b, stage.c);
            };

            float u = lines.allPass (10, x, c.inputGains[0]);
            u = lines.allPass (11, u, c.inputGains[1]);

            float wet = u;

            switch (room)
            {
                case GardnerVariant::smallRoom:
                {
                    const float v = lines.delay (0, loopSum (u));
                    const float A = lines.allPass (1, v, c.gains[1]);
                    nestedStage (0);   // both on ring 1
                    nestedStage (1);
                    const float B = lines.allPass (4, A, c.gains[4]);
                    nestedStage (2);   // on ring 4
                    runLoopFilter (s, smallRoomFilter, B);
                    wet = static_cast<float> (0.5f * A + 0.5 * B);
                    break;
                }

                case GardnerVariant::mediumRoom:
                {
                    // The all-pass on ring 1 takes the gain of line 0.
                    const float A = lines.allPass (1, loopSum (u), c.gains[0]);
                    nestedStage (0);   // both on ring 1
                    nestedStage (1);
                    auto out = static_cast<float> (0.45 * A);

                    const float P = lines.delay (3, A);
                    const float B = lines.allPass (4, loopSum (P), c.gains[4]);
                    const float Q = lines.delay (5, B);
                    out = static_cast<float> (out + 0.45 * Q);

                    // The raw input enters a second time here, and the loop's
                    // feedback without a loop gain.
                    const float R = lines.delay (6, Q);
                    const float v = static_cast<float> (x + 0.4 * R) + s.f;
                    const float C = lines.allPass (7, v, c.gains[7]);
                    nestedStage (2);   // on ring 7
                    const double sum = out + 0.45 * C;

                    const float S = lines.delay (9, C);
                    runLoopFilter (s, mediumRoomFilter, S);
                    wet = static_cast<float> (sum);
                    break;
                }

                case GardnerVariant::largeRoom:
                {
                    float A = lines.allPass (0, loopSum (u), c.gains[0]);
                    A = lines.allPass (1, A, c.gains[1]);

                    const float P = lines.delay (2, A);
                    auto out = static_cast<float> (0.31 * P);

                    const float B = lines.allPass (3, P, c.gains[3]);
                    nestedStage (0);   // on ring 3

                    const float Q = lines.delay (5, B);
                    out = static_cast<float> (out + 0.22 * Q);

                    const float R = lines.delay (6, Q);
                    const float C = lines.allPass (7, R, c.gains[7]);
                    nestedStage (1);   // both on ring 7
                    nestedStage (2);
                    const double sum = out + 0.3 * C;

                    runLoopFilter (s, largeRoomFilter, C);
                    wet = static_cast<float> (sum);
                    break;
                }
            }

            // An overflow stays here rather than in the output filters' memories.
            return finiteOrZero (wet);
        });
    }

private:
    // The second-order low-pass that closes each room's loop; outputScale is
    // applied to the sum before it is stored, so the medium room's memories
    // hold the scaled values.
    struct LoopFilter
    {
        double b0, b1, b2, c1, c2, outputScale;
    };

    static constexpr LoopFilter smallRoomFilter { 0.0538, 0.1076, 0.0538, 1.2452, -0.4604, 1.0 };
    static constexpr LoopFilter mediumRoomFilter { 0.0216, 0.0432, 0.0216, 1.5431, -0.6296, 0.9 };
    static constexpr LoopFilter largeRoomFilter { 0.0216, 0.0432, 0.0216, 1.5431, -0.6296, 1.0 };

    static void runLoopFilter (State& s, const LoopFilter& c, float input) noexcept
    {
        s.x0 = finiteOrZero (input);
        const auto y = finiteOrZero (static_cast<float> ((c.b0 * s.x0 + c.b1 * s.x1 + c.b2 * s.x2 + c.c1 * s.y1 + c.c2 * s.y2)
                                                         * c.outputScale));
        s.f = y;
        s.y2 = s.y1;
        s.y1 = y;
        s.x2 = s.x1;
        s.x1 = s.x0;
    }

    // A nested all-pass stage: line, inner delay a, gain b, offset c.
    struct NestedStage
    {
        int line = 0;
        float a = 0.0f, b = 0.0f;
        int c = 0;
        bool runs = false;
    };

    // A channel's gains and nested stages in one run.
    struct Channel
    {
        float inputGains[2] {};
        float gains[10] {};   // the table's, as they stand
        NestedStage stages[3];
    };

    // The rings each room reads once per sample, each with the delay of a
    // line: { ring, line }. In the medium room the all-pass on ring 1 reads
    // with the delay of line 0.
    static constexpr int maxReads = 9;
    static constexpr int numReads[3] = { 5, 9, 9 };
    static constexpr int roomReads[3][maxReads][2] = {
        { { 10, 10 }, { 11, 11 }, { 0, 0 }, { 1, 1 }, { 4, 4 } },
        { { 10, 10 }, { 11, 11 }, { 1, 0 }, { 3, 3 }, { 4, 4 }, { 5, 5 }, { 6, 6 }, { 7, 7 }, { 9, 9 } },
        { { 10, 10 }, { 11, 11 }, { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 5, 5 }, { 6, 6 }, { 7, 7 } },
    };

    // Starts the run of the i-th channel's lines; returns its gains and stages.
    static Channel startChannel (const ReverbRun& run, GardnerVariant room, int i, double inputScale) noexcept
    {
        const int ch = run.channel (i);
        const auto d = [&] (int line) { return run.tables.delayTimes[line][ch]; };
        auto& lines = *run.lines[i];
        Channel c;

        for (int pair = 0; pair < 2; ++pair)
            c.inputGains[pair] = static_cast<float> (run.tables.gainValues[10 + pair][ch] * inputScale);

        for (int line = 0; line < 10; ++line)
            c.gains[line] = run.tables.gainValues[line][ch];

        // A nested stage with the delay and gain of stageLine, on the ring of
        // `line` just after its all-pass has run, offset cells ahead of its
        // write position.
        const auto stage = [&] (int line, float allPassDelay, int stageLine, int offset)
        {
            return NestedStage { line, d (stageLine), c.gains[stageLine], offset,
                                 rewritesStayBehindReads (allPassDelay, d (stageLine), offset, lines.capacity() - 1) };
        };

        switch (room)
        {
            case GardnerVariant::smallRoom:
                c.stages[0] = stage (1, d (1), 2, 5);
                c.stages[1] = stage (1, d (1), 3, offsetAfter (d (2), 6.0f));
                c.stages[2] = stage (4, d (4), 5, 1);
                break;

            case GardnerVariant::mediumRoom:
                // The all-pass on ring 1 runs with the delay of line 0.
                c.stages[0] = stage (1, d (0), 1, 5);
                c.stages[1] = stage (1, d (0), 2, offsetAfter (d (1), 4.0f));
                c.stages[2] = stage (7, d (7), 8, 5);
                break;

            case GardnerVariant::largeRoom:
                c.stages[0] = stage (3, d (3), 4, 5);
                c.stages[1] = stage (7, d (7), 8, 5);
                c.stages[2] = stage (7, d (7), 9, offsetAfter (d (8), 6.0f));
                break;
        }

        const auto& reads = roomReads[static_cast<int> (room)];
        DelayLines::Read lineReads[maxReads];

        for (int r = 0; r < numReads[static_cast<int> (room)]; ++r)
            lineReads[r] = { reads[r][0], d (reads[r][1]) };

        lines.startRun (lineReads, numReads[static_cast<int> (room)], run.knobs.modulation, run.length);
        return c;
    }

    // The deepest modulation swing, in samples.
    static constexpr float deepestSwing = 16.0f;

    // A nested stage rewrites two cells well behind its line's write
    // position, which on rings long enough for the rate are older than
    // anything the line's all-pass reads before it overwrites them: the
    // rewrites never reach the output. On rings too short for that (rates
    // above 192 kHz), they would be read back into the room's loop and make
    // it grow without bound, so there the stage is left out.
    static bool rewritesStayBehindReads (float allPassDelay, float a, int c, int mask) noexcept
    {
        // Offsets from the next call's write position; they only grow from
        // there until the all-pass overwrites the cells.
        const int n = static_cast<int> (a);
        const int newestRewritten = std::min ((-c - n - 1) & mask, (-c) & mask);

        // The all-pass reads four neighbours around its modulated delay.
        const int oldestRead = static_cast<int> (std::floor (allPassDelay + deepestSwing)) + 2;
        const int newestRead = static_cast<int> (std::floor (allPassDelay - deepestSwing)) - 1;

        return oldestRead <= mask && newestRead >= 0 && oldestRead < newestRewritten;
    }

    // Offsets of the second nested stage: the first stage's delay plus a
    // margin, summed in float and rounded up.
    static int offsetAfter (float firstStageDelay, float margin) noexcept
    {
        return static_cast<int> (std::ceil (firstStageDelay + margin));
    }
};

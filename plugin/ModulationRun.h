#pragma once

#include <limits>

// The modulation of one channel's delay lines for a run of calls, worked out
// ahead of the samples that use it. A line's LFO phase depends on nothing but
// its own increment, so one vectorised pass over the lines gives every sine
// of the run; and a line read with the same delay and depth as in the last
// run also gets its read positions from that pass.
struct ModulationRun
{
    static constexpr int maxLength = 64;
    static constexpr int lanes = 16;   // one per delay line, padded to whole vectors

    // Works out `newLength` calls of the lines in `wanted` (a bit per line)
    // from their start phases, stepping every phase exactly as one call at a
    // time does (a float addition, then one wrap). Returns false, leaving the
    // run empty, when a wanted phase lies outside [0, 2 pi) or an increment
    // outside [0, pi].
    bool fill (unsigned int wanted, const float (&startPhases)[lanes], const float (&increments)[lanes],
               int newLength) noexcept;

    // sin (phase) for a phase in [0, 2 pi), within a few units in the last
    // place of the double result.
    static double sine (float phase) noexcept;

    // Calls each line has made in the run: from 0 for the lines it holds;
    // length + 1 for the others and for lines that used it up.
    int cursor[lanes] {};
    int length = 0;   // 0: no run, every read works out its own modulation

    // The delay and depth each line read with last, carried from run to run;
    // the run works out positions for these.
    float lastDelay[lanes];
    float lastDepth[lanes];

    // What this run's positions were worked out for (NaN: none).
    float readDelay[lanes];
    float readDepth[lanes];

    unsigned int linesCalled = 0;   // lines that read outside the run's sines

    alignas (32) float phases[maxLength + 1][lanes];
    alignas (32) double sines[maxLength][lanes];
    alignas (32) int whole[maxLength][lanes];               // floor of the read position
    alignas (32) float fractions[maxLength][3][lanes];      // its fraction f, f * f, f * f * f

private:
    static constexpr int groupSize = 4;   // lanes worked out together

    void workOutGroup (int first, int rows) noexcept;
    void workOutGroups (unsigned int moving, unsigned int still) noexcept;
    void workOutGroupsAvx2 (unsigned int moving, unsigned int still) noexcept;
    void repeatFirstRow (unsigned int still) noexcept;

    alignas (32) float positionDelay[lanes];   // 0 where no positions are worked out
    alignas (32) float positionDepth[lanes];

public:
    ModulationRun() noexcept
    {
        for (int line = 0; line < lanes; ++line)
            lastDelay[line] = lastDepth[line] = readDelay[line] = readDepth[line]
                = std::numeric_limits<float>::quiet_NaN();
    }
};

#pragma once

#include <limits>

// The modulation of one channel's delay lines for a run of calls, worked out
// ahead of the samples that use it. A line's LFO phase depends on nothing but
// its own increment, so one pass gives every sine of the run; and a line read
// with the same delay and depth as in the last run also gets its read
// positions from that pass. Both are vectorised over the run.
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

    // Where the processor has AVX2 and FMA, the run is worked out with them
    // unless this is false (the tests try both ways).
    static bool allowAvx2;

    // True where the processor has AVX2 and FMA and allowAvx2 is set.
    static bool usesAvx2() noexcept;

    // Calls each line has made in the run: from 0 for the lines it holds;
    // length + 1 for the others and for lines that used it up.
    int cursor[lanes] {};
    int length = 0;   // 0: no run, every read works out its own modulation

    // The modulation depth every read of the run uses, read once at its
    // start: no host write inside a run could be placed deterministically.
    float depth = 0.0f;

    // The delay and depth each line read with last, carried from run to run;
    // the run works out positions for these.
    float lastDelay[lanes];
    float lastDepth[lanes];

    // What this run's positions were worked out for (NaN: none).
    float readDelay[lanes];
    float readDepth[lanes];

    unsigned int linesCalled = 0;   // lines that read outside the run's sines

    // Lines whose every read of the run is already in `values`: their cells
    // are all older than anything the run writes (a bit per line).
    unsigned int linesReadAhead = 0;

    // [line][call]
    alignas (32) float values[lanes][maxLength];
    alignas (32) float phases[lanes][maxLength + 1];
    alignas (32) double sines[lanes][maxLength];
    alignas (32) int whole[lanes][maxLength];       // floor k of the read position D
    alignas (32) float fraction[lanes][maxLength];  // f = D - k
    alignas (32) float squared[lanes][maxLength];   // f * f
    alignas (32) float cubed[lanes][maxLength];     // f * f * f

    ModulationRun() noexcept
    {
        for (int line = 0; line < lanes; ++line)
            lastDelay[line] = lastDepth[line] = readDelay[line] = readDepth[line]
                = std::numeric_limits<float>::quiet_NaN();
    }

private:
    void workOutLine (int line, int calls, float delay, float depth) noexcept;
    void workOutLines (unsigned int moving, unsigned int still) noexcept;
    void workOutLinesAvx2 (unsigned int moving, unsigned int still) noexcept;
    void repeatFirstCall (unsigned int still) noexcept;
};

#include "Reverbs.h"


void Schroeder::startRun (DelayLines&, const ReverbRun& run) noexcept
{
    const double time = run.knobs.time;
    const double diffusion = run.knobs.diffusion;
    const auto& G = run.tables.gainValues;

    switch (reverbVariantFor<SchroederVariant> (run.variant))
    {
        case SchroederVariant::fourCombs:  firstComb = 2; lastComb = 5; scale = 0.25f; break;
        case SchroederVariant::sixCombs:   firstComb = 1; lastComb = 6; scale = 0.16666667f; break;
        case SchroederVariant::eightCombs: firstComb = 0; lastComb = 7; scale = 0.125f; break;
    }

    // Even lines loop with a negative gain.
    for (int line = 0; line < 8; ++line)
    {
        const double base = G[line][run.channel];
        combGains[line] = static_cast<float> (line % 2 == 0 ? base - 0.3 * time : base + 0.3 * time);
    }

    for (int i = 0; i < 3; ++i)
        allPassGains[i] = static_cast<float> (G[8 + i][run.channel] * (diffusion * 0.5) + 0.4);
}

forcedinline float Schroeder::process (DelayLines& lines, float x, int) noexcept
{
    // Every comb hears the same input.
    float sum = 0.0f;

    for (int line = firstComb; line <= lastComb; ++line)
        sum += lines.feedbackComb (line, x, combGains[line]);

    float s = sum * scale;
    s = lines.allPass (8, s, allPassGains[0]);
    s = lines.allPass (9, s, allPassGains[1]);
    return lines.allPass (10, s, allPassGains[2]);
}

template struct SampleLoop<Schroeder>;

void Moorer::startRun (DelayLines& lines, const ReverbRun& run) noexcept
{
    const double time = run.knobs.time;
    const auto& G = run.tables.gainValues;

    // Odd lines loop with a negative gain.
    for (int line = 1; line <= 6; ++line)
    {
        const double base = G[line][run.channel];
        combGains[line] = static_cast<float> (line % 2 == 1 ? base - 0.3 * time : base + 0.3 * time);
    }

    for (int i = 0; i < 3; ++i)
        allPassGains[i] = run.knobs.diffusion * G[8 + i][run.channel];

    // The variant only chose the tap set the early reflections read.
    for (int tap = 0; tap < DelayTables::numEarlyReflectionTaps; ++tap)
    {
        tapOffsets[tap] = run.tables.erTapOffsets[tap][run.channel];
        tapGains[tap] = run.tables.erTapGains[tap][run.channel];
    }

    // Each comb also reads the cells 6000 calls back.
    for (int line = 1; line <= 6; ++line)
        lines.prefetchBehind (line, 6000, run.length, run.length);

    reflectionsAhead = sumEarlyReflectionsAhead (lines, run);
}

forcedinline float Moorer::process (DelayLines& lines, float x, int n) noexcept
{
    float s = 0.5f * (reflectionsAhead ? reflections[n] : lines.earlyReflections (earlyReflectionsLine, x, tapOffsets, tapGains));

    // The combs hear the reverb's input, not the early reflections.
    for (int line = 1; line <= 6; ++line)
        s = s + lines.feedbackCombMoorer (line, x, combGains[line]);

    s = s * 0.16666667f;
    s = lines.allPass (8, s, allPassGains[0]);
    s = lines.allPass (9, s, allPassGains[1]);
    return lines.allPass (10, s, allPassGains[2]);
}

template struct SampleLoop<Moorer>;

// The early reflections' line is written and read by nothing else, once per
// sample, so over a run its taps move one cell back per sample. Where every
// tap either reads the sample's own input (offset 0) or lies further back
// than anything the run writes, the run's reflections are summed ahead from
// its inputs, term after term as earlyReflections
// adds them; the inputs are then written in order. False, changing nothing,
// where a tap would meet an earlier sample's write: then each sample sums its
// own.
bool Moorer::sumEarlyReflectionsAhead (DelayLines& lines, const ReverbRun& run) noexcept
{
    constexpr int line = earlyReflectionsLine;
    const float* x = run.input;
    int offsets[DelayTables::numEarlyReflectionTaps];   // behind the run's first write position

    for (int tap = 0; tap < DelayTables::numEarlyReflectionTaps; ++tap)
    {
        offsets[tap] = tapOffsets[tap] & (lines.capacity() - 1);

        if (offsets[tap] != 0 && offsets[tap] < run.length)
            return false;
    }

    // Tap after tap over the whole run, so that each sample adds its terms in
    // the order earlyReflections adds them.
    std::copy (x, x + run.length, reflections);

    for (int tap = 0; tap < DelayTables::numEarlyReflectionTaps; ++tap)
    {
        const float gain = tapGains[tap];
        const auto add = [this, gain] (int n, float cell) { reflections[n] = gain * cell + reflections[n]; };

        if (offsets[tap] == 0)
            for (int n = 0; n < run.length; ++n)
                add (n, x[n]);
        else
            lines.forEachTapCell (line, offsets[tap], run.length, add);
    }

    for (int n = 0; n < run.length; ++n)
        lines.writeAndAdvance (line, x[n]);

    return true;
}

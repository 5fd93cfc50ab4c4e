#include "DelayTables.h"

#include <juce_core/juce_core.h>

namespace
{
// One line of an algorithm's table: delays in seconds per channel and, where
// the algorithm reads one, the base gain per channel.
struct LineEntry
{
    // Index into delayTimes and gainValues, from 0 to 11.
    int line;
    // Multiplied by the sample rate in write, in double. For example, 0.020145 s at 48000 Hz gives
    // 966.96 samples.
    double seconds[2];
    // When false, write leaves this line's gainValues untouched, so the value from an earlier
    // write stays in place.
    bool hasGain;
    float gain[2];
};

// Names for hasGain, so that each table row shows whether it carries a gain.
constexpr bool gain = true, noGain = false;

const LineEntry schroederTable[] = {
    { 0, { 0.020145, 0.020142 }, gain, { -0.6f, -0.6f } },
    { 1, { 0.028601, 0.028604 }, gain, { 0.6f, 0.6f } },
    { 2, { 0.037145, 0.037141 }, gain, { -0.6f, -0.6f } },
    { 3, { 0.047645, 0.047646 }, gain, { 0.6f, 0.6f } },
    { 4, { 0.055645, 0.055647 }, gain, { -0.6f, -0.6f } },
    { 5, { 0.061854, 0.061858 }, gain, { 0.6f, 0.6f } },
    { 6, { 0.073604, 0.073602 }, gain, { -0.6f, -0.6f } },
    { 7, { 0.081729, 0.081727 }, gain, { 0.6f, 0.6f } },
    { 8, { 0.014229, 0.014226 }, gain, { 0.7f, 0.7f } },
    { 9, { 0.011604, 0.011602 }, gain, { 0.7f, 0.7f } },
    { 10, { 0.010229, 0.010221 }, gain, { 0.7f, 0.7f } },
};

// Line 11 carries the early reflections, whose taps have tables of their own.
const LineEntry moorerTable[] = {
    { 1, { 0.028551, 0.027604 }, gain, { -0.63f, -0.63f } },
    { 2, { 0.036145, 0.037241 }, gain, { 0.63f, 0.63f } },
    { 3, { 0.047145, 0.046646 }, gain, { -0.63f, -0.63f } },
    { 4, { 0.056645, 0.056647 }, gain, { 0.63f, 0.63f } },
    { 5, { 0.061834, 0.060858 }, gain, { -0.63f, -0.63f } },
    { 6, { 0.073904, 0.073652 }, gain, { 0.63f, 0.63f } },
    { 8, { 0.014229, 0.014226 }, gain, { 0.7f, 0.7f } },
    { 9, { 0.011604, 0.011602 }, gain, { 0.7f, 0.7f } },
    { 10, { 0.010229, 0.010221 }, gain, { 0.7f, 0.7f } },
};

// The four network lines run on rings 0 to 3 with the delays of lines 4 to 7.
const LineEntry fdnTable[] = {
    { 4, { 0.055645, 0.055647 }, noGain, {} },
    { 5, { 0.061854, 0.061858 }, noGain, {} },
    { 6, { 0.073604, 0.073602 }, noGain, {} },
    { 7, { 0.081729, 0.081727 }, gain, { -0.75f, -0.75f } },
    { 8, { 0.014229, 0.014226 }, gain, { 0.75f, 0.75f } },
    { 9, { 0.011604, 0.011602 }, gain, { -0.75f, -0.75f } },
    { 10, { 0.010229, 0.010221 }, gain, { 0.75f, 0.75f } },
};

// Both channels share every delay and gain here, so the left and right lines run identically.
const LineEntry dattorroTable[] = {
    { 0, { 0.004771, 0.004771 }, gain, { 0.75f, 0.75f } },
    { 1, { 0.00359, 0.00359 }, gain, { 0.75f, 0.75f } },
    { 2, { 0.01273, 0.01273 }, gain, { 0.625f, 0.625f } },
    { 3, { 0.0093, 0.0093 }, gain, { 0.625f, 0.625f } },
    { 4, { 0.02257, 0.02257 }, gain, { -0.7f, -0.7f } },
    { 5, { 0.14962, 0.14962 }, noGain, {} },
    { 6, { 0.06048, 0.06048 }, gain, { 0.5f, 0.5f } },
    { 7, { 0.12499, 0.12499 }, noGain, {} },
    { 8, { 0.0305, 0.0305 }, gain, { -0.7f, -0.7f } },
    { 9, { 0.14169, 0.14169 }, noGain, {} },
    { 10, { 0.08924, 0.08924 }, gain, { 0.5f, 0.5f } },
    { 11, { 0.10628, 0.10628 }, noGain, {} },
};

const LineEntry gardnerSmallTable[] = {
    { 0, { 0.024, 0.024 }, noGain, {} },
    { 1, { 0.035, 0.035 }, gain, { 0.35f, 0.35f } },
    { 2, { 0.022, 0.022 }, gain, { 0.4f, 0.4f } },
    { 3, { 0.0083, 0.0083 }, gain, { 0.6f, 0.6f } },
    { 4, { 0.066, 0.066 }, gain, { 0.15f, 0.15f } },
    { 5, { 0.03, 0.03 }, gain, { 0.4f, 0.4f } },
    { 10, { 0.010229, 0.010221 }, gain, { 0.95f, -0.95f } },
    { 11, { 0.00148, 0.00149 }, gain, { -0.95f, 0.95f } },
};

const LineEntry gardnerMediumTable[] = {
    { 0, { 0.035, 0.035 }, gain, { 0.4f, 0.4f } },
    { 1, { 0.0083, 0.0083 }, gain, { 0.7f, 0.7f } },
    { 2, { 0.022, 0.022 }, gain, { 0.5f, 0.5f } },
    { 3, { 0.005, 0.005 }, noGain, {} },
    { 4, { 0.03, 0.03 }, gain, { 0.9f, 0.9f } },
    { 5, { 0.067, 0.067 }, noGain, {} },
    { 6, { 0.015, 0.015 }, noGain, {} },
    { 7, { 0.039, 0.039 }, gain, { 0.6f, 0.6f } },
    { 8, { 0.0098, 0.0098 }, gain, { 0.6f, 0.6f } },
    { 9, { 0.108, 0.108 }, noGain, {} },
    { 10, { 0.010221, 0.010229 }, gain, { -0.95f, 0.95f } },
    { 11, { 0.00149, 0.00148 }, gain, { 0.95f, -0.95f } },
};

const LineEntry gardnerLargeTable[] = {
    { 0, { 0.008, 0.008 }, gain, { 0.9f, 0.9f } },
    { 1, { 0.012, 0.012 }, gain, { 0.9f, 0.9f } },
    { 2, { 0.004, 0.004 }, noGain, {} },
    { 3, { 0.017, 0.017 }, gain, { 0.9f, 0.9f } },
    { 4, { 0.087, 0.087 }, gain, { 0.2f, 0.2f } },
    { 5, { 0.062, 0.062 }, noGain, {} },
    { 6, { 0.031, 0.031 }, noGain, {} },
    { 7, { 0.003, 0.003 }, gain, { 0.9f, 0.9f } },
    { 8, { 0.12, 0.12 }, gain, { 0.2f, 0.2f } },
    { 9, { 0.076, 0.076 }, gain, { 0.2f, 0.2f } },
    { 10, { 0.03, 0.033 }, gain, { 0.95f, -0.95f } },
    { 11, { 0.0048, 0.0045 }, gain, { -0.95f, 0.95f } },
};

// Early-reflection taps: seconds per channel and one gain for both.
struct TapEntry
{
    // Turned into whole samples in float by truncation. For example, 0.0043 s at 44100 Hz gives
    // 189.63, which becomes 189.
    float seconds[2];
    // Used for both channels of the tap.
    float gain;
};

using TapSet = TapEntry[DelayTables::numEarlyReflectionTaps];

// The first tap has no delay and a gain of 1.
const TapSet hallTaps = {
    { { 0.0f, 0.0f }, 1.0f },         { { 0.0043f, 0.0044f }, 0.841f }, { { 0.0215f, 0.0217f }, 0.504f },
    { { 0.0225f, 0.0221f }, 0.491f }, { { 0.0268f, 0.0262f }, 0.379f }, { { 0.027f, 0.0276f }, 0.38f },
    { { 0.0298f, 0.0291f }, 0.346f }, { { 0.0458f, 0.0453f }, 0.289f }, { { 0.0485f, 0.0489f }, 0.272f },
    { { 0.0572f, 0.0574f }, 0.192f }, { { 0.0587f, 0.0581f }, 0.193f }, { { 0.0595f, 0.0598f }, 0.217f },
    { { 0.0612f, 0.0618f }, 0.181f }, { { 0.0707f, 0.0703f }, 0.18f },  { { 0.0708f, 0.0701f }, 0.181f },
    { { 0.0726f, 0.0729f }, 0.176f }, { { 0.0741f, 0.0749f }, 0.142f }, { { 0.0753f, 0.0758f }, 0.167f },
    { { 0.0797f, 0.079f }, 0.134f },
};

const TapSet churchTaps = {
    { { 0.0f, 0.0f }, 1.0f },             { { 0.02281f, 0.02286f }, 0.9201f },  { { 0.02287f, 0.02282f }, -0.3601f },
    { { 0.02297f, 0.02292f }, 0.7517f },  { { 0.02312f, 0.02318f }, -0.4944f }, { { 0.02352f, 0.02358f }, 0.7806f },
    { { 0.02356f, 0.02351f }, -0.5031f }, { { 0.02366f, 0.02369f }, 0.4622f },  { { 0.0237f, 0.02379f }, 0.4428f },
    { { 0.02381f, 0.02386f }, -0.5818f }, { { 0.03595f, 0.03592f }, 0.6263f },  { { 0.03608f, 0.03603f }, -0.3917f },
    { { 0.03625f, 0.03621f }, 0.3869f },  { { 0.03641f, 0.03648f }, -0.234f },  { { 0.0426f, 0.04268f }, 0.2551f },
    { { 0.04835f, 0.04831f }, 0.3154f },  { { 0.0485f, 0.04858f }, -0.399f },   { { 0.04921f, 0.04928f }, 0.5164f },
    { { 0.04933f, 0.04937f }, -0.4838f },
};

const TapSet studioTaps = {
    { { 0.0f, 0.0f }, 1.0f },             { { 0.01277f, 0.01271f }, 0.1526f },  { { 0.01283f, 0.01287f }, -0.4097f },
    { { 0.01293f, 0.01298f }, 0.2984f },  { { 0.01333f, 0.01339f }, 0.1553f },  { { 0.01566f, 0.01562f }, 0.1442f },
    { { 0.02404f, 0.02408f }, -0.3124f }, { { 0.02679f, 0.02673f }, -0.4176f }, { { 0.02731f, 0.02738f }, -0.9391f },
    { { 0.02737f, 0.02731f }, 0.6926f },  { { 0.02914f, 0.02919f }, -0.5787f }, { { 0.0292f, 0.02929f }, 0.5782f },
    { { 0.02981f, 0.02989f }, 0.4206f },  { { 0.03389f, 0.03382f }, 0.3958f },  { { 0.04518f, 0.04512f }, 0.345f },
    { { 0.04522f, 0.04529f }, -0.5361f }, { { 0.04527f, 0.04523f }, 0.417f },  { { 0.05452f, 0.05457f }, 0.1948f },
    { { 0.06958f, 0.0695f }, 0.1548f },
};

// Hertz, lines 0 to 11; the pre-delay line is never modulated.
const float lfoRateTable[12][2] = {
    { 1.26234f, 1.4038f }, { 0.53224f, 1.9443f }, { 0.9555f, 1.1176f }, { 1.7763f, 0.7989f },
    { 2.0503f, 0.7888f },  { 2.2721f, 1.7441f },  { 1.543f, 1.4113f },  { 0.7542f, 1.402f },
    { 1.1288f, 2.2097f },  { 0.9692f, 1.6458f },  { 1.1922f, 1.5989f }, { 1.874f, 2.2938f },
};

// The line table of each algorithm and variant, and the tap set of each
// Moorer variant.
struct LineTable
{
    // Deduces the array's size from the reference, so each table's span is fixed at compile time.
    template <size_t size>
    LineTable (const LineEntry (&entries)[size]) : begin (entries), end (entries + size) {}

    const LineEntry *begin, *end;
};

// The row is picked by algorithm and the column by variant index. Only the Gardner rooms differ by
// variant; the other rows repeat one table three times.
const LineTable lineTables[5][3] = {
    { schroederTable, schroederTable, schroederTable },
    { moorerTable, moorerTable, moorerTable },
    { fdnTable, fdnTable, fdnTable },
    { dattorroTable, dattorroTable, dattorroTable },
    { gardnerSmallTable, gardnerMediumTable, gardnerLargeTable },
};

// Indexed by the same variant index as the columns of lineTables; only the Moorer algorithm reads
// these sets.
const TapSet* const tapSets[3] = { &hallTaps, &churchTaps, &studioTaps };
} // namespace

// Overwrites only what the chosen algorithm's table lists; every tap offset is then recomputed at
// this rate.
void DelayTables::write (ReverbAlgorithm algorithm, int variant, int sampleRate) noexcept
{
    // v indexes both lineTables and tapSets, each of which is three entries wide.
    const int v = reverbVariantIndexFor (variant);
    // The algorithm's integer value picks the row, so the rows must stay in the order of
    // ReverbAlgorithm's values.
    const auto& table = lineTables[static_cast<int> (algorithm)][v];

    for (auto* entry = table.begin; entry != table.end; ++entry)
    {
        for (int ch = 0; ch < numChannels; ++ch)
        {
            // Worked in double and then narrowed. For example, 0.028601 s at 48000 Hz gives
            // 1372.848 samples.
            delayTimes[entry->line][ch] = static_cast<float> (entry->seconds[ch] * static_cast<double> (sampleRate));

            // Without a gain in the table, the line keeps the gain it had before.
            if (entry->hasGain)
                gainValues[entry->line][ch] = entry->gain[ch];
        }
    }

    // Runs for every algorithm, so the tap offsets always follow the current sample rate.
    for (int tap = 0; tap < numEarlyReflectionTaps; ++tap)
    {
        for (int ch = 0; ch < numChannels; ++ch)
        {
            // Only the Moorer algorithm loads new tap times and gains. Other algorithms keep the
            // times last loaded and only rescale their offsets.
            if (algorithm == ReverbAlgorithm::moorer)
            {
                erTapTimes[tap][ch] = (*tapSets[v])[tap].seconds[ch];
                erTapGains[tap][ch] = (*tapSets[v])[tap].gain;
            }

            // Tap times and the rate change only here, so their offsets in
            // samples are worked out once instead of on every sample.
            erTapOffsets[tap][ch] = static_cast<int> (static_cast<float> (sampleRate) * erTapTimes[tap][ch]);
        }
    }
}

float DelayTables::lfoRate (int line, int channel) noexcept
{
    return juce::isPositiveAndBelow (line, 12) && juce::isPositiveAndBelow (channel, numChannels)
               ? lfoRateTable[line][channel]
               : 0.0f;
}

float DelayTables::lfoIncrement (int line, int channel, int sampleRate) noexcept
{
    // 2 pi times rate over rate of sampling, with the division done in float. For example, 1.26234
    // Hz at 48000 Hz gives about 1.6524e-4 radians per sample.
    return static_cast<float> (2.0 * static_cast<double> (lfoRate (line, channel) / static_cast<float> (sampleRate))
                               * juce::MathConstants<double>::pi);
}

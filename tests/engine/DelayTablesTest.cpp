/*
 * Checks the tables that a selection fills: each line's delay in samples and gain per channel, and
 * for algorithm 1 the early-reflection tap times and gains. lineCases pair an algorithm, variant
 * and rate with one expected entry, its delay given in seconds and converted as seconds times
 * rate; tapCases give tap times in seconds as stored. Further tests check that entries a selection
 * does not write keep their values, and the per-line LFO rates with the phase increments
 * prepareToPlay derives from them.
 */
#include "EngineTestSupport.h"

#include <cmath>

using namespace EngineTest;

namespace
{
// NaN equals nothing, so the test spots it with std::isnan and then expects the 123 seeded before
// select() to remain.
constexpr float notWritten = std::numeric_limits<float>::quiet_NaN();

struct LineCase
{
    int algorithm, variant;
    int rate;
    int line, channel;
    double seconds;
    float gain;   // notWritten where the algorithm has no gain for the line
};

const LineCase lineCases[] = {
    { 0, 0, 44100, 0, 0, 0.020145, -0.6f },
    { 0, 2, 48000, 7, 1, 0.081727, 0.6f },
    { 0, 1, 48000, 10, 1, 0.010221, 0.7f },
    { 1, 0, 44100, 1, 1, 0.027604, -0.63f },
    { 1, 2, 48000, 6, 0, 0.073904, 0.63f },
    { 1, 1, 44100, 9, 0, 0.011604, 0.7f },
    { 2, 0, 48000, 4, 0, 0.055645, notWritten },
    { 2, 1, 44100, 7, 1, 0.081727, -0.75f },
    { 2, 2, 48000, 9, 0, 0.011604, -0.75f },
    { 3, 0, 44100, 5, 0, 0.14962, notWritten },
    { 3, 1, 48000, 3, 1, 0.0093, 0.625f },
    { 3, 2, 44100, 10, 0, 0.08924, 0.5f },
    { 4, 0, 44100, 10, 1, 0.010221, -0.95f },
    { 4, 0, 48000, 5, 0, 0.03, 0.4f },
    { 4, 1, 44100, 0, 0, 0.035, 0.4f },
    { 4, 1, 48000, 9, 1, 0.108, notWritten },
    { 4, 2, 44100, 8, 0, 0.12, 0.2f },
    { 4, 2, 48000, 11, 1, 0.0045, 0.95f },
    { 7, 5, 44100, 10, 1, 0.033, -0.95f },     // any algorithm above 3 and any variant above 2: the large room
    { -1, -3, 48000, 0, 0, 0.008, 0.9f },
};

struct TapCase
{
    int variant, tap, channel;
    float seconds, gain;
};

// Variant 9 repeats variant 2's tap 18: a variant above 2 reads variant 2's taps.
const TapCase tapCases[] = {
    { 0, 0, 0, 0.0f, 1.0f },
    { 0, 1, 1, 0.0044f, 0.841f },
    { 0, 18, 0, 0.0797f, 0.134f },
    { 1, 2, 0, 0.02287f, -0.3601f },
    { 1, 13, 1, 0.03648f, -0.234f },
    { 2, 8, 1, 0.02738f, -0.9391f },
    { 2, 18, 1, 0.0695f, 0.1548f },
    { 9, 18, 1, 0.0695f, 0.1548f },
};
} // namespace

TEST (DelayTables, EachSelectionWritesItsDelaysInSamplesAndItsGains)
{
    for (const auto& c : lineCases)
    {
        SCOPED_TRACE (juce::String::formatted ("algorithm %d variant %d at %d Hz, line %d channel %d",
                                               c.algorithm, c.variant, c.rate, c.line, c.channel).toStdString());
        auto processor = makeProcessor (c.rate);
        // A marker no table holds, so a gain the selection skips is seen to survive.
        processor->chain.tables.gainValues[c.line][c.channel] = 123.0f;

        select (*processor, c.algorithm, c.variant);

        // Delays are stored in samples as the float of seconds times rate, e.g. 0.020145 s at 44.1
        // kHz is 888.39 samples.
        EXPECT_EQ (processor->chain.tables.delayTimes[c.line][c.channel], static_cast<float> (c.seconds * c.rate));
        EXPECT_EQ (processor->chain.tables.gainValues[c.line][c.channel], std::isnan (c.gain) ? 123.0f : c.gain);
    }
}

TEST (DelayTables, KnownValuesInSamples)
{
    auto processor = makeProcessor (44100.0);
    EXPECT_FLOAT_EQ (processor->chain.tables.delayTimes[0][0], 888.39447f);

    select (*processor, 3, 0);
    // 0.14962 s at 44.1 kHz is 6598.24 samples.
    EXPECT_NEAR (processor->chain.tables.delayTimes[5][0], 6598.24f, 0.01f);
    EXPECT_NEAR (processor->chain.tables.delayTimes[9][1], 6248.53f, 0.01f);
}

TEST (DelayTables, MoorerVariantsChooseTheirEarlyReflectionTaps)
{
    for (const auto& c : tapCases)
    {
        SCOPED_TRACE (juce::String::formatted ("variant %d tap %d channel %d", c.variant, c.tap, c.channel).toStdString());
        auto processor = makeProcessor (48000.0);
        select (*processor, 1, c.variant);

        // Tap times stay in seconds, so they compare exactly with the case values.
        EXPECT_EQ (processor->chain.tables.erTapTimes[c.tap][c.channel], c.seconds);
        EXPECT_EQ (processor->chain.tables.erTapGains[c.tap][c.channel], c.gain);
    }
}

TEST (DelayTables, EntriesOutsideTheSelectionKeepTheirValues)
{
    auto processor = makeProcessor (48000.0);
    select (*processor, 4, 2);   // the large room writes lines 6 to 9
    const float line8 = processor->chain.tables.delayTimes[8][0];

    select (*processor, 4, 0);   // the small room leaves them alone
    EXPECT_EQ (processor->chain.tables.delayTimes[8][0], line8);
    EXPECT_EQ (processor->chain.tables.delayTimes[0][0], static_cast<float> (0.024 * 48000.0));

    select (*processor, 0, 0);   // Schroeder has no line 11 or 12
    EXPECT_EQ (processor->chain.tables.delayTimes[12][0], 0.0f);
}

TEST (DelayTables, LfoRatesAndIncrements)
{
    auto fresh = std::make_unique<VelmoraAudioProcessor>();
    EXPECT_EQ (DelayTables::lfoRate (0, 0), 1.26234f);
    EXPECT_EQ (DelayTables::lfoRate (11, 1), 2.2938f);
    EXPECT_EQ (DelayTables::lfoRate (12, 0), 0.0f);
    EXPECT_EQ (fresh->chain.lines (0).lfoIncrement (0), 0.0f);   // nothing is modulated before the first prepare
    EXPECT_EQ (fresh->chain.tables.delayTimes[0][0], 0.0f);

    auto at48 = makeProcessor (48000.0);
    // The increment is 2π · rate / sampleRate radians per call: 1.26234 Hz at 48 kHz is about
    // 0.00016524.
    EXPECT_NEAR (at48->chain.lines (0).lfoIncrement (0), 2.0 * 1.26234 / 48000.0 * juce::MathConstants<double>::pi, 1e-10);
    EXPECT_NEAR (at48->chain.lines (0).lfoIncrement (0), 0.00016524, 1e-8);
    EXPECT_EQ (at48->chain.lines (1).lfoIncrement (12), 0.0f);

    auto at44 = makeProcessor (44100.0);
    EXPECT_NEAR (at44->chain.lines (1).lfoIncrement (11), 2.0 * 2.2938 / 44100.0 * juce::MathConstants<double>::pi, 1e-10);
    EXPECT_NEAR (at44->chain.lines (0).lfoIncrement (5), 2.0 * 2.2721 / 44100.0 * juce::MathConstants<double>::pi, 1e-10);
}

/*
 * Drives the delay primitives (plain delay, feedback comb, all-pass, Moorer comb, early
 * reflections, nested all-pass) one call at a time and compares each result with a hand-traced
 * value, seeding and reading ring cells through each channel's DelayLines. A value written k calls
 * ago sits k cells behind the write position, which the comb and all-pass calls move down by one
 * and wrap. Most tests share a 44.1 kHz fixture whose LFOs are stopped, so read positions stay
 * put; the DelayMemory tests build their own processors to follow the rings across prepareToPlay.
 */
#include "EngineTestSupport.h"

#include <cmath>

using namespace EngineTest;

namespace
{
using Processor = VelmoraAudioProcessor;

// A prepared processor whose lines run without modulation unless a test
// asks for it.
std::unique_ptr<Processor> unmodulated (double rate)
{
    auto processor = makeProcessor (rate);

    // prepareToPlay gives each line an LFO increment from its rate; zeroing them afterwards keeps
    // every read exactly at its nominal delay.
    for (int ch = 0; ch < 2; ++ch)
        for (int line = 0; line < Processor::numDelayLines; ++line)
            processor->chain.lines (ch).setLfoIncrement (line, 0.0f);

    return processor;
}

class DelayLinePrimitives : public ::testing::Test
{
protected:
    void SetUp() override { processor = unmodulated (44100.0); }

    DelayLines& lines (int channel = 0) const { return processor->chain.lines (channel); }
    int writePosition (int line, int channel = 0) const { return lines (channel).writePosition (line); }
    int capacity() const { return lines().capacity(); }

    std::unique_ptr<Processor> processor;
};
} // namespace

TEST_F (DelayLinePrimitives, DelayOfZeroReturnsItsInputAndWholeDelaysReturnOlderInputs)
{
    juce::Random random (7);

    for (int t = 0; t < 100; ++t)
    {
        const float x = random.nextFloat() - 0.5f;
        // A delay of 0 reads the cell just written, so the input comes back bit for bit.
        EXPECT_EQ (processor->delay (12, 0, x, 0.0f), x);
    }

    std::vector<float> inputs;

    for (int t = 0; t < 100; ++t)
    {
        inputs.push_back (random.nextFloat() - 0.5f);
        const float out = processor->delay (12, 1, inputs.back(), 5.0f);

        if (t >= 5)
        {
            EXPECT_EQ (out, inputs[(size_t) t - 5]) << "call " << t;
        }
    }
}

TEST_F (DelayLinePrimitives, CombAndAllPassRecurrences)
{
    std::vector<float> combOut, allPassOut;

    for (int t = 0; t < 40; ++t)
    {
        const float x = t == 0 ? 1.0f : 0.0f;
        // With feedback 0 the comb is a pure 7-call delay; feeding the call index as input makes
        // each output name its source call, e.g. call 12 returns 5.
        combOut.push_back (processor->feedbackComb (3, 0, x == 0.0f ? static_cast<float> (t) : x, 7.0f, 0.0f));
        allPassOut.push_back (processor->allPass (4, 0, x, 10.0f, 0.5f));
    }

    for (int t = 7; t < 40; ++t)
        EXPECT_EQ (combOut[(size_t) t], t == 7 ? 1.0f : static_cast<float> (t - 7)) << "comb call " << t;

    // An impulse through the all-pass with g = 0.5 and delay 10 gives -g at once, 1 - g² = 0.75
    // when the stored value returns after 10 calls, and nothing in between.
    EXPECT_EQ (allPassOut[0], -0.5f);
    EXPECT_EQ (allPassOut[10], 0.75f);
    EXPECT_EQ (allPassOut[20], 0.375f);   // the loop's second pass: 0.5 * 0.75
    EXPECT_EQ (allPassOut[5], 0.0f);
}

TEST_F (DelayLinePrimitives, WritePositionMovesDownByOneAndWraps)
{
    EXPECT_EQ (writePosition (6), 0);
    // Positions count downward: from 0, one call wraps to the ring's last cell, capacity() - 1.
    processor->feedbackComb (6, 0, 0.0f, 3.0f, 0.5f);
    EXPECT_EQ (writePosition (6), capacity() - 1);
    processor->allPass (6, 0, 0.0f, 3.0f, 0.5f);
    EXPECT_EQ (writePosition (6), capacity() - 2);

    processor->nestedAllPass2 (6, 0, 10.0f, 0.5f, 5);   // works in place
    EXPECT_EQ (writePosition (6), capacity() - 2);
    EXPECT_EQ (writePosition (6, 1), 0);
}

TEST_F (DelayLinePrimitives, LongDelaysDoNotFoldAtAnySupportedRate)
{
    // The plate's longest line, plus a full modulation swing, must play at
    // its own length at every rate from 44.1 to 192 kHz, however long the
    // rings are at that rate.
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        auto prepared = unmodulated (rate);
        const int ch = rate > 50000.0 ? 1 : 0;
        // At 192 kHz d = 0.14962 · 192000 + 16 ≈ 28743.04, so the impulse must peak at call 28743;
        // a ring shorter than d would bring it back early.
        const float d = static_cast<float> (0.14962 * rate) + 16.0f;
        std::vector<float> out;

        for (int t = 0; t < static_cast<int> (d) + 4; ++t)
            out.push_back (prepared->delay (5, ch, t == 0 ? 1.0f : 0.0f, d));

        const auto peak = std::max_element (out.begin(), out.end(),
                                            [] (float a, float b) { return std::abs (a) < std::abs (b); });
        EXPECT_EQ (peak - out.begin(), static_cast<long> (std::lround (d))) << "delay " << d;

        // The cell just below d can hold part of the interpolated impulse, so only outputs before
        // d - 1 must be exactly zero.
        for (int t = 0; t < static_cast<int> (d) - 1; ++t)
            ASSERT_EQ (out[(size_t) t], 0.0f) << "delay " << d << " folded to " << t;
    }
}

TEST_F (DelayLinePrimitives, EarlyReflectionsDoubleTheDirectSampleAndLandOnTheirTaps)
{
    for (int variant = 0; variant < 3; ++variant)
    {
        auto fresh = makeProcessor (48000.0);
        select (*fresh, 1, variant);

        std::vector<float> expected (4000, 0.0f);
        expected[0] = 1.0f;

        // Each tap adds its gain at the call truncated from its time, e.g. 0.0044 s is call 211 at
        // 48 kHz.
        for (int tap = 0; tap < Processor::numEarlyReflectionTaps; ++tap)
            expected[(size_t) static_cast<int> (48000.0f * fresh->chain.tables.erTapTimes[tap][1])]
                += fresh->chain.tables.erTapGains[tap][1];

        for (int t = 0; t < 4000; ++t)
            EXPECT_FLOAT_EQ (fresh->earlyReflectionsMoorer (11, 1, t == 0 ? 1.0f : 0.0f), expected[(size_t) t])
                << "variant " << variant << " call " << t;

        // Call 0 sums the direct impulse with any tap whose truncated time is 0; every variant
        // must reach 2 there.
        EXPECT_EQ (expected[0], 2.0f);
    }
}

TEST_F (DelayLinePrimitives, MoorerCombAveragesWithTheValueWritten6000CallsEarlier)
{
    std::vector<float> out;

    for (int t = 0; t <= 14000; ++t)
        out.push_back (processor->feedbackCombMoorer (1, 0, t == 0 ? 1.0f : 0.0f, 7000.0f, 1.0f));

    // Call 0 writes 1; call 6000 sees it as p and writes 0.5; call 7000
    // reads the 1 back and writes 0.5 as well; calls 13000 and 14000 read
    // those back.
    for (int t = 0; t < 13000; ++t)
        ASSERT_EQ (out[(size_t) t], t == 7000 ? 1.0f : 0.0f) << "call " << t;

    // 13000 = 6000 + 7000 and 14000 = 7000 + 7000: these calls read back the halves written at
    // calls 6000 and 7000.
    EXPECT_EQ (out[13000], 0.5f);
    EXPECT_EQ (out[14000], 0.5f);
}

TEST_F (DelayLinePrimitives, NestedStageRewritesTwoCellsOfItsOwnRingOnly)
{
    // At write position 0 a cell's offset is its place in the ring.
    for (const int line : { 2, 4 })
        for (int i = 0; i < capacity(); ++i)
            lines().setCellBehind (line, i, 9.0f);

    for (int i = 0; i < capacity(); ++i)
        lines().setCellBehind (3, i, static_cast<float> (i));

    // Every offset lies before the ring's first cell.
    processor->nestedAllPass2 (3, 0, 100.7f, 0.5f, 5);

    // Offsets 106, 5 and 6 behind position 0 wrap to the ring's top cells; p1 gains 0.5 times p2,
    // then p2 becomes p3 minus 0.5 times the new p1.
    const int p1 = capacity() - 106, p2 = capacity() - 5, p3 = capacity() - 6;
    const float newP1 = static_cast<float> (p1) + 0.5f * static_cast<float> (p2);
    EXPECT_EQ (lines().cellBehind (3, p1), newP1);
    EXPECT_EQ (lines().cellBehind (3, p2), static_cast<float> (p3) - 0.5f * newP1);

    for (int i = 0; i < capacity(); ++i)
        if (i != p1 && i != p2)
        {
            ASSERT_EQ (lines().cellBehind (3, i), static_cast<float> (i)) << "cell " << i;
        }

    for (const int line : { 2, 4 })
        for (int i = 0; i < capacity(); ++i)
            ASSERT_EQ (lines().cellBehind (line, i), 9.0f);
}

TEST_F (DelayLinePrimitives, EmptyDelayBuffersClearsEveryCellAndKeepsPositionsAndPhases)
{
    lines (1).setLfoIncrement (0, 0.01f);
    const auto input = noise (2, 3000);
    process (*processor, input);

    // These calls move channel 1's write positions off 0, so cell index 0 differs from offset 0
    // when seeded below.
    for (int line = 0; line < 12; ++line)
        processor->feedbackComb (line, 1, 0.7f, 5.0f, 0.5f);

    for (int ch = 0; ch < 2; ++ch)
        for (int line = 0; line < Processor::numDelayLines; ++line)
            lines (ch).setCellBehind (line, -writePosition (line, ch), 1.0f);   // the first cell, which the old clearing missed

    const int position = writePosition (0, 1);
    const float phase = lines (1).lfoPhase (0);

    // As in select(), the empty block after emptyDelayBuffers lets processBlock take the clearing
    // over before the cells are checked.
    processor->emptyDelayBuffers();
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    processor->processBlock (empty, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int line = 0; line < Processor::numDelayLines; ++line)
            for (int i = 0; i < capacity(); ++i)
                ASSERT_EQ (lines (ch).cellBehind (line, i), 0.0f) << "channel " << ch << " line " << line << " cell " << i;

    EXPECT_EQ (writePosition (0, 1), position);
    EXPECT_EQ (lines (1).lfoPhase (0), phase);
}

TEST_F (DelayLinePrimitives, LfoPhaseWrapsAndKeepsAdvancing)
{
    constexpr float twoPi = juce::MathConstants<float>::twoPi;

    lines().setLfoPhase (0, twoPi - 0.001f);
    lines().setLfoIncrement (0, 0.01f);
    // 2π - 0.001 + 0.01 wraps to 0.009.
    processor->feedbackComb (0, 0, 0.0f, 100.0f, 0.5f);
    EXPECT_NEAR (lines().lfoPhase (0), 0.009f, 1e-5f);

    // Even an increment of several turns per call (a rate of a few hertz)
    // stays within one turn.
    lines().setLfoIncrement (1, 14.4f);

    for (int t = 0; t < 100000; ++t)
    {
        const float before = lines().lfoPhase (0);
        processor->feedbackComb (0, 0, 0.0f, 100.0f, 0.5f);
        processor->feedbackComb (1, 0, 0.0f, 100.0f, 0.5f);
        const float after = lines().lfoPhase (0);

        ASSERT_GE (after, 0.0f);
        ASSERT_LT (after, twoPi);
        // Adding 2π before the fmod measures the step even on the wrapping call, e.g. 6.28 to
        // 0.0068 still counts as 0.01.
        ASSERT_NEAR (std::fmod (after - before + twoPi, twoPi), 0.01f, 1e-5f) << "call " << t;
        ASSERT_GE (lines().lfoPhase (1), 0.0f);
        ASSERT_LT (lines().lfoPhase (1), twoPi);
    }
}

TEST_F (DelayLinePrimitives, ModulationSwingsTheReadPositionBySineTimesDepth)
{
    *processor->modulationAmp = 2.0f;
    lines().setLfoPhase (3, juce::MathConstants<float>::halfPi);   // sine 1: two samples longer

    std::vector<float> out;

    for (int t = 0; t < 30; ++t)
        out.push_back (processor->delay (3, 0, static_cast<float> (t), 10.0f));

    // Inputs are call indices, so call 20 returning 8 means the read lay 12 = 10 + 2 · sin(π/2)
    // calls back.
    EXPECT_NEAR (out[20], 8.0f, 1e-4f);
}

TEST_F (DelayLinePrimitives, ChannelsWithoutStateAndLinesThatDoNotExistAreLeftAlone)
{
    const struct
    {
        int line, channel;
    } cases[] = { { 0, 2 }, { 0, -1 }, { 11, 100 }, { 13, 0 }, { -1, 1 }, { 1000, 0 } };

    for (const auto& c : cases)
    {
        // Each primitive hands the input back unchanged when the line or channel index is out of
        // range.
        EXPECT_EQ (processor->delay (c.line, c.channel, 0.25f, 3.0f), 0.25f);
        EXPECT_EQ (processor->feedbackComb (c.line, c.channel, 0.25f, 3.0f, 0.5f), 0.25f);
        EXPECT_EQ (processor->allPass (c.line, c.channel, 0.25f, 3.0f, 0.5f), 0.25f);
        EXPECT_EQ (processor->feedbackCombMoorer (c.line, c.channel, 0.25f, 3.0f, 0.5f), 0.25f);
        EXPECT_EQ (processor->earlyReflectionsMoorer (c.line, c.channel, 0.25f), 0.25f);
        processor->nestedAllPass2 (c.line, c.channel, 3.0f, 0.5f, 5);
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int line = 0; line < Processor::numDelayLines; ++line)
            EXPECT_EQ (writePosition (line, ch), 0);
}

// The rings are sized at prepareToPlay for the rate; what they hold, the
// write positions' meaning and the LFO phases survive a change of rate
// wherever the values still fit.
TEST (DelayMemory, SurvivesAChangeOfRateWhereItFits)
{
    const struct
    {
        double from, to;
    } cases[] = { { 48000.0, 96000.0 }, { 192000.0, 44100.0 }, { 44100.0, 8000.0 } };

    for (const auto& c : cases)
    {
        auto processor = makeProcessor (c.from);
        const auto& lines = processor->chain.lines (1);

        for (int line = 0; line < Processor::numDelayLines; ++line)
            for (int n = 1; n <= 3000; ++n)
                processor->chain.lines (1).writeAndAdvance (line, static_cast<float> (n));

        processor->chain.lines (1).setLfoPhase (4, 1.25f);
        processor->prepareToPlay (c.to, 512);

        for (int line = 0; line < Processor::numDelayLines; ++line)
            for (int callsEarlier = 1; callsEarlier < lines.capacity(); ++callsEarlier)
            {
                // After writes of 1 to 3000 the newest, 3000, is one call behind, so k calls
                // earlier holds 3001 - k and anything older reads 0, checked up to the capacity at
                // the new rate.
                const float expected = callsEarlier <= 3000 ? static_cast<float> (3001 - callsEarlier) : 0.0f;
                ASSERT_EQ (lines.cellBehind (line, callsEarlier), expected)
                    << "line " << line << ", " << callsEarlier << " calls earlier, from " << c.from << " to " << c.to;
            }

        EXPECT_EQ (lines.lfoPhase (4), 1.25f);
    }
}

TEST (DelayMemory, AnInstanceHoldsLessThanAMegabyteAt48kHz)
{
    EXPECT_LE (makeProcessor (48000.0)->chain.delayMemoryBytes(), 1000000u);
}

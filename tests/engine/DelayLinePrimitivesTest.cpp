#include "EngineTestSupport.h"

#include <cmath>

using namespace EngineTest;

namespace
{
using Processor = VelmoraAudioProcessor;
constexpr int capacity = Processor::ringCapacity;

// A prepared processor whose lines run without modulation unless a test
// asks for it.
class DelayLinePrimitives : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = makeProcessor (44100.0);

        for (auto& line : processor->lfoIncrements)
            for (auto& increment : line)
                increment = 0.0f;
    }

    int writePosition (int line, int channel = 0) const { return processor->delayBuffers[channel].writeIndex[line]; }

    std::unique_ptr<Processor> processor;
};
} // namespace

TEST_F (DelayLinePrimitives, DelayOfZeroReturnsItsInputAndWholeDelaysReturnOlderInputs)
{
    juce::Random random (7);

    for (int t = 0; t < 100; ++t)
    {
        const float x = random.nextFloat() - 0.5f;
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
        combOut.push_back (processor->feedbackComb (3, 0, x == 0.0f ? static_cast<float> (t) : x, 7.0f, 0.0f));
        allPassOut.push_back (processor->allPass (4, 0, x, 10.0f, 0.5f));
    }

    for (int t = 7; t < 40; ++t)
        EXPECT_EQ (combOut[(size_t) t], t == 7 ? 1.0f : static_cast<float> (t - 7)) << "comb call " << t;

    EXPECT_EQ (allPassOut[0], -0.5f);
    EXPECT_EQ (allPassOut[10], 0.75f);
    EXPECT_EQ (allPassOut[20], 0.375f);   // the loop's second pass: 0.5 * 0.75
    EXPECT_EQ (allPassOut[5], 0.0f);
}

TEST_F (DelayLinePrimitives, WritePositionMovesDownByOneAndWraps)
{
    EXPECT_EQ (writePosition (6), 0);
    processor->feedbackComb (6, 0, 0.0f, 3.0f, 0.5f);
    EXPECT_EQ (writePosition (6), capacity - 1);
    processor->allPass (6, 0, 0.0f, 3.0f, 0.5f);
    EXPECT_EQ (writePosition (6), capacity - 2);

    processor->nestedAllPass2 (6, 0, 10.0f, 0.5f, 5);   // works in place
    EXPECT_EQ (writePosition (6), capacity - 2);
    EXPECT_EQ (writePosition (6, 1), 0);
}

TEST_F (DelayLinePrimitives, LongDelaysDoNotFoldAtAnySupportedRate)
{
    // The plate's longest line at 44.1 kHz and at 192 kHz, plus a full
    // modulation swing, must play at its own length.
    const float delays[] = { static_cast<float> (0.14962 * 44100.0), static_cast<float> (0.14962 * 192000.0) + 16.0f };

    for (int ch = 0; ch < 2; ++ch)
    {
        const float d = delays[ch];
        std::vector<float> out;

        for (int t = 0; t < static_cast<int> (d) + 4; ++t)
            out.push_back (processor->delay (5, ch, t == 0 ? 1.0f : 0.0f, d));

        const auto peak = std::max_element (out.begin(), out.end(),
                                            [] (float a, float b) { return std::abs (a) < std::abs (b); });
        EXPECT_EQ (peak - out.begin(), static_cast<long> (std::lround (d))) << "delay " << d;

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

        for (int tap = 0; tap < Processor::numEarlyReflectionTaps; ++tap)
            expected[(size_t) static_cast<int> (48000.0f * fresh->erTapTimes[tap][1])] += fresh->erTapGains[tap][1];

        for (int t = 0; t < 4000; ++t)
            EXPECT_FLOAT_EQ (fresh->earlyReflectionsMoorer (11, 1, t == 0 ? 1.0f : 0.0f), expected[(size_t) t])
                << "variant " << variant << " call " << t;

        EXPECT_EQ (expected[0], 2.0f);
    }
}

TEST_F (DelayLinePrimitives, MoorerCombAveragesWithTheValueWritten6000CallsEarlier)
{
    std::vector<float> out;

    for (int t = 0; t <= 20000; ++t)
        out.push_back (processor->feedbackCombMoorer (1, 0, t == 0 ? 1.0f : 0.0f, 10000.0f, 1.0f));

    // Call 0 writes 1; call 6000 sees it as p and writes 0.5; call 10000
    // reads the 1 back and writes 0.5 as well.
    for (int t = 0; t < 16000; ++t)
        ASSERT_EQ (out[(size_t) t], t == 10000 ? 1.0f : 0.0f) << "call " << t;

    EXPECT_EQ (out[16000], 0.5f);
    EXPECT_EQ (out[20000], 0.5f);
}

TEST_F (DelayLinePrimitives, NestedStageRewritesTwoCellsOfItsOwnRingOnly)
{
    auto& memory = processor->delayBuffers[0];

    for (int i = 0; i < capacity; ++i)
    {
        memory.rings[2][i] = 9.0f;
        memory.rings[3][i] = static_cast<float> (i);
        memory.rings[4][i] = 9.0f;
    }

    // At write position 0 every offset lies before the ring's first cell.
    processor->nestedAllPass2 (3, 0, 100.7f, 0.5f, 5);

    const int p1 = capacity - 106, p2 = capacity - 5, p3 = capacity - 6;
    const float newP1 = static_cast<float> (p1) + 0.5f * static_cast<float> (p2);
    EXPECT_EQ (memory.rings[3][p1], newP1);
    EXPECT_EQ (memory.rings[3][p2], static_cast<float> (p3) - 0.5f * newP1);

    for (int i = 0; i < capacity; ++i)
    {
        if (i != p1 && i != p2)
        {
            ASSERT_EQ (memory.rings[3][i], static_cast<float> (i)) << "cell " << i;
        }

        ASSERT_EQ (memory.rings[2][i], 9.0f);
        ASSERT_EQ (memory.rings[4][i], 9.0f);
    }
}

TEST_F (DelayLinePrimitives, EmptyDelayBuffersClearsEveryCellAndKeepsPositionsAndPhases)
{
    processor->lfoIncrements[0][1] = 0.01f;
    const auto input = noise (2, 3000);
    process (*processor, input);

    for (int line = 0; line < 12; ++line)
        processor->feedbackComb (line, 1, 0.7f, 5.0f, 0.5f);

    for (auto& channel : processor->delayBuffers)
        for (auto& ring : channel.rings)
            ring[0] = 1.0f;   // the cell the old clearing missed

    const int position = writePosition (0, 1);
    const float phase = processor->lfoPhases[0][1];

    processor->emptyDelayBuffers();
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    processor->processBlock (empty, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int line = 0; line < Processor::numDelayLines; ++line)
            for (int i = 0; i < capacity; ++i)
                ASSERT_EQ (processor->delayBuffers[ch].rings[line][i], 0.0f) << "channel " << ch << " line " << line << " cell " << i;

    EXPECT_EQ (writePosition (0, 1), position);
    EXPECT_EQ (processor->lfoPhases[0][1], phase);
}

TEST_F (DelayLinePrimitives, LfoPhaseWrapsAndKeepsAdvancing)
{
    constexpr float twoPi = juce::MathConstants<float>::twoPi;

    processor->lfoPhases[0][0] = twoPi - 0.001f;
    processor->lfoIncrements[0][0] = 0.01f;
    processor->feedbackComb (0, 0, 0.0f, 100.0f, 0.5f);
    EXPECT_NEAR (processor->lfoPhases[0][0], 0.009f, 1e-5f);

    // Even an increment of several turns per call (a rate of a few hertz)
    // stays within one turn.
    processor->lfoIncrements[1][0] = 14.4f;

    for (int t = 0; t < 100000; ++t)
    {
        const float before = processor->lfoPhases[0][0];
        processor->feedbackComb (0, 0, 0.0f, 100.0f, 0.5f);
        processor->feedbackComb (1, 0, 0.0f, 100.0f, 0.5f);
        const float after = processor->lfoPhases[0][0];

        ASSERT_GE (after, 0.0f);
        ASSERT_LT (after, twoPi);
        ASSERT_NEAR (std::fmod (after - before + twoPi, twoPi), 0.01f, 1e-5f) << "call " << t;
        ASSERT_GE (processor->lfoPhases[1][0], 0.0f);
        ASSERT_LT (processor->lfoPhases[1][0], twoPi);
    }
}

TEST_F (DelayLinePrimitives, ModulationSwingsTheReadPositionBySineTimesDepth)
{
    *processor->modulationAmp = 2.0f;
    processor->lfoPhases[3][0] = juce::MathConstants<float>::halfPi;   // sine 1: two samples longer

    std::vector<float> out;

    for (int t = 0; t < 30; ++t)
        out.push_back (processor->delay (3, 0, static_cast<float> (t), 10.0f));

    EXPECT_NEAR (out[20], 8.0f, 1e-4f);
}

TEST_F (DelayLinePrimitives, ChannelsWithoutStateAreLeftAlone)
{
    for (const int channel : { 2, -1, 100 })
    {
        EXPECT_EQ (processor->delay (0, channel, 0.25f, 3.0f), 0.25f);
        EXPECT_EQ (processor->feedbackComb (0, channel, 0.25f, 3.0f, 0.5f), 0.25f);
        EXPECT_EQ (processor->allPass (0, channel, 0.25f, 3.0f, 0.5f), 0.25f);
        EXPECT_EQ (processor->feedbackCombMoorer (0, channel, 0.25f, 3.0f, 0.5f), 0.25f);
        EXPECT_EQ (processor->earlyReflectionsMoorer (11, channel, 0.25f), 0.25f);
        processor->nestedAllPass2 (0, channel, 3.0f, 0.5f, 5);
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int line = 0; line < Processor::numDelayLines; ++line)
            EXPECT_EQ (writePosition (line, ch), 0);
}

#include "AlgorithmTestSupport.h"

using namespace AlgorithmTest;

namespace
{
constexpr int gardner = 4;

juce::AudioBuffer<float> outputOf (int algorithm, int variant)
{
    auto processor = makeProcessor (48000.0);
    select (*processor, algorithm, variant);
    return process (*processor, noise (2, 3000));
}

bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (ch, i) != b.getSample (ch, i))
                return false;

    return true;
}
} // namespace

TEST (GardnerRooms, EveryAlgorithmIndexBeyondThePlateAndEveryVariantBeyondTwoFallBack)
{
    const struct
    {
        int algorithm, variant, sameAsVariant;
    } cases[] = {
        { 5, 0, 0 }, { 7, 1, 1 }, { -1, 0, 0 }, { std::numeric_limits<int>::min(), 1, 1 },
        { 4, 3, 2 }, { 4, -1, 2 }, { 9, 99, 2 },
    };

    for (const auto& c : cases)
        EXPECT_TRUE (sameSamples (outputOf (c.algorithm, c.variant), outputOf (gardner, c.sameAsVariant)))
            << "algorithm " << c.algorithm << " variant " << c.variant;
}

TEST (GardnerRooms, FirstSoundOfEachRoom)
{
    // The small room's loop starts with a delay of 24 ms, the large room's
    // output with one of 4 ms; both hear the interpolation's left neighbour
    // a sample early.
    const struct
    {
        int variant;
        double seconds;
    } delayed[] = { { 0, 0.024 }, { 2, 0.004 } };

    for (const auto& c : delayed)
        for (int channel = 0; channel < 2; ++channel)
        {
            auto processor = running (gardner, c.variant);
            EXPECT_NEAR (firstAbove (impulseResponse (*processor, channel, 2000), 0.0f), c.seconds * 48000.0 - 1.0, 1.5)
                << "room " << c.variant << " channel " << channel;
        }

    // The medium room sounds at once: 0.45 of the input pair and first
    // all-pass (each -g at once), plus 0.45 of the raw input through the
    // third all-pass (-0.6). The pair's gains are 0.95 * (0.75 * Dif + 0.25).
    for (const float diffusion : { 1.0f, 0.0f })
        for (int channel = 0; channel < 2; ++channel)
        {
            auto processor = running (gardner, 1);
            setValue (processor->diffusionAmountKnob, diffusion);
            const double pair = 0.95 * (0.75 * diffusion + 0.25);
            EXPECT_NEAR (wetSample (*processor, 1.0f, channel), 0.45 * 0.4 * pair * pair - 0.45 * 0.6, 1e-6)
                << "diffusion " << diffusion << " channel " << channel;
        }
}

TEST (GardnerRooms, FeedbackReentersTheLoopScaledByTheTimeGain)
{
    // With silent rings and input and only the loop filter's output set, the
    // first ring of the loop stores the feedback times the loop gain (times
    // 1 - g^2 where an all-pass stores it).
    const struct
    {
        int variant, ring;
        double stored, gainAtTime0, gainAtTime1;
    } cases[] = {
        { 0, 0, 1.0, 0.24, 0.45 },
        { 1, 1, 1.0 - 0.4 * 0.4, 0.3, 0.7 },
        { 2, 0, 1.0 - 0.9 * 0.9, 0.3, 0.68 },
    };

    for (const auto& c : cases)
    {
        for (const float time : { 0.0f, 1.0f })
        {
            for (int channel = 0; channel < 2; ++channel)
            {
                auto processor = running (gardner, c.variant);
                setValue (processor->reverbTimeKnob, time);
                processor->chain.rooms.state[channel].f = 1.0f;

                const float out = wetSample (*processor, 0.0f, channel);
                const double loopGain = time == 0.0f ? c.gainAtTime0 : c.gainAtTime1;
                EXPECT_NEAR (processor->chain.lines (channel).cellBehind (c.ring, 1), c.stored * loopGain, 1e-6)
                    << "room " << c.variant << " time " << time << " channel " << channel;

                // The medium room adds the feedback again, without a gain, in
                // front of its third all-pass.
                if (c.variant == 1)
                {
                    EXPECT_NEAR (out, 0.45 * -0.4 * loopGain + 0.45 * -0.6, 1e-6) << "time " << time;
                }
            }
        }
    }
}

// With rings long enough, the cells the nested stages rewrite are older than
// anything their line's all-pass reads before overwriting them, at every rate.
TEST (GardnerRooms, NoiseThenSilenceStaysBoundedAtEveryRateAtFullTime)
{
    expectBoundedTailsAtEveryRate (gardner, 1.0f);
}

TEST (GardnerRooms, NoiseThenSilenceStaysBoundedAtEveryRateAtZeroTime)
{
    expectBoundedTailsAtEveryRate (gardner, 0.0f);
}

// Above 192 kHz the rings are too short for the nested stages' rewrites to
// stay behind the reads: read back into the loop, they made the medium room
// grow without bound at 768 kHz (and the large room, more slowly, at 352.8).
TEST (GardnerRooms, MediumRoomStaysBoundedAboveTheHighestRateToo)
{
    constexpr double rate = 768000.0;
    auto processor = makeProcessor (rate);
    select (*processor, gardner, 1);

    const auto tail = noiseThenSilence (*processor, rate, 0.5);
    const auto& energy = tail.silentQuarterEnergies;

    EXPECT_TRUE (tail.finite && tail.peak < 2.0f && energy.back() < energy.front())
        << "peak " << tail.peak << ", tail energy from " << energy.front() << " to " << energy.back();
}

TEST (GardnerRooms, TailsDecayBelowFullTime)
{
    expectDecayingTails (gardner);
}

TEST (GardnerRooms, LoopFilterCarriesNoOverflowAcrossASwitch)
{
    for (int variant = 0; variant < 3; ++variant)
        expectOverflowDoesNotOutliveASwitch (gardner, variant);
}

// Shared by the network, the plate and the rooms, which keep state for two
// channels only.
TEST (ReverbAlgorithms, ChannelsWithoutStateArePassedThroughUntouched)
{
    for (const int channel : { 2, -1, 1000 })
    {
        for (const int algorithm : { 2, 3, 4 })
        {
            for (int variant = 0; variant < 3; ++variant)
            {
                auto processor = running (algorithm, variant);
                EXPECT_EQ (wetSample (*processor, 0.25f, channel), 0.25f)
                    << "algorithm " << algorithm << " variant " << variant << " channel " << channel;
            }
        }
    }
}

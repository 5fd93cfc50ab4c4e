/*
 * Checks the Schroeder and Moorer reverbs of the processor by calling them one sample at a time on
 * an impulse. The tests look for the index of the first sample that rises above a small threshold
 * and compare it with the delay times each variant should use. A noise test then runs every
 * algorithm, variant and rate with heavy modulation and checks that the output stays finite and
 * bounded.
 */
#include "EngineTestSupport.h"

#include <cmath>

using namespace EngineTest;

namespace
{
using Processor = VelmoraAudioProcessor;

// Feeds an impulse straight into one reverb and returns its first samples.
std::vector<float> impulseResponse (Processor& processor, int channel, int length)
{
    std::vector<float> out;

    // The reverb is called once per sample, so the response holds exactly `length` samples and
    // index t means t samples after the impulse.
    for (int t = 0; t < length; ++t)
    {
        const float x = t == 0 ? 1.0f : 0.0f;
        // The reverb is chosen from the processor's algorithmIndex on each sample, so the
        // processor must be selected before this is called.
        out.push_back (reverbAlgorithmFor (processor.algorithmIndex) == ReverbAlgorithm::schroeder
                           ? processor.SchroederReverb (x, channel)
                           : processor.MoorerReverb (x, channel));
    }

    return out;
}

int firstAbove (const std::vector<float>& samples, float threshold)
{
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::abs (samples[i]) > threshold)
            return static_cast<int> (i);

    // No sample above the threshold gives -1, which fails any check that expects a positive index.
    return -1;
}

// Sets modulationAmp to 0.1, far below the 16 that the noise test uses.
std::unique_ptr<Processor> quietlyModulated (int algorithm, int variant, double rate = 44100.0)
{
    auto processor = makeProcessor (rate);
    select (*processor, algorithm, variant);
    setValue (processor->modulationAmp, 0.1f);
    return processor;
}
} // namespace

TEST (SchroederReverb, FirstEchoComesFromTheShortestCombOfTheVariant)
{
    const struct
    {
        int variant, channel;
        double firstCombSeconds;
        // A line index whose write position must stay 0 for this variant. A value of -1 skips the
        // check.
        int unusedLine;
    } cases[] = {
        { 0, 0, 0.037145, 1 }, { 0, 1, 0.037141, 6 },
        { 1, 0, 0.028601, 0 }, { 1, 1, 0.028604, 7 },
        { 2, 0, 0.020145, -1 }, { 2, 1, 0.020142, -1 },
    };

    for (const auto& c : cases)
    {
        // For example, 0.037145 s at 44100 Hz is about 1638.1 samples, so the check below expects
        // index 1637.1 ± 1.5.
        auto processor = quietlyModulated (0, c.variant);
        const auto response = impulseResponse (*processor, c.channel, 3000);

        // The interpolation's left neighbour sees the echo one sample early.
        EXPECT_NEAR (firstAbove (response, 1e-7f), c.firstCombSeconds * 44100.0 - 1.0, 1.5)
            << "variant " << c.variant << " channel " << c.channel;

        if (c.unusedLine >= 0)
        {
            // A write position of 0 shows the line was never written during the 3000 samples.
            EXPECT_EQ (processor->chain.lines (c.channel).writePosition (c.unusedLine), 0) << "a comb outside the variant ran";
        }
    }
}

TEST (MoorerReverb, DirectSoundIsTheDoubledTapThroughThreeAllPasses)
{
    auto processor = quietlyModulated (1, 0);
    const auto response = impulseResponse (*processor, 0, 200);

    // 0.5 * (x + x) / 6, then -0.7 three times.
    EXPECT_FLOAT_EQ (response[0], -0.343f * 0.16666667f);

    // The hall's second tap, 189 samples later with gain 0.841.
    EXPECT_EQ (firstAbove (std::vector<float> (response.begin() + 1, response.end()), 1e-7f) + 1, 189);
    EXPECT_FLOAT_EQ (response[189], -0.343f * 0.5f * 0.841f * 0.16666667f);
}

TEST (MoorerReverb, WithoutDiffusionTheAllPassesAreThreeDelaysInSeries)
{
    for (int variant = 0; variant < 3; ++variant)
    {
        auto processor = quietlyModulated (1, variant);
        setValue (processor->diffusionAmountKnob, 0.0f);
        const auto response = impulseResponse (*processor, 1, 2000);

        // The three delays add up to 0.036049 s, about 1589.8 samples. Each of them is seen one
        // sample early, so the check expects about 1586.8 ± 2.
        EXPECT_NEAR (firstAbove (response, 1e-7f), (0.014226 + 0.011602 + 0.010221) * 44100.0 - 3.0, 2.0)
            << "variant " << variant;
    }
}

TEST (SchroederMoorer, NoiseStaysFiniteAndBoundedAtEveryRate)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (int algorithm = 0; algorithm <= 1; ++algorithm)
        {
            for (int variant = 0; variant < 3; ++variant)
            {
                auto processor = makeProcessor (rate);
                select (*processor, algorithm, variant);
                setValue (processor->modulationAmp, 16.0f);

                // Half a second of noise, then a quarter of silence for the tail.
                auto input = noise (2, static_cast<int> (rate * 0.75));
                // At 44100 Hz the input is 33075 frames, and the last 11025 of them, starting at
                // 22050, are cleared.
                input.clear (static_cast<int> (rate * 0.5), input.getNumSamples() - static_cast<int> (rate * 0.5));

                EXPECT_TRUE (allFiniteAndBelow (process (*processor, input), 4.0f))
                    << "algorithm " << algorithm << " variant " << variant << " at " << rate;
            }
        }
    }
}

#include "EngineTestSupport.h"

#include <cmath>

using namespace EngineTest;

// The engine works out LFO sines ahead, caches filter coefficients and tap
// offsets and skips smoothers that have settled; none of that may change
// what comes out beyond float rounding.

TEST (FastPath, LfoSineMatchesTheLibrarySineOverAWholeTurn)
{
    double worst = 0.0;

    for (float phase = 0.0f; phase < juce::MathConstants<float>::twoPi; phase = std::nextafter (phase + 1.0e-4f, 10.0f))
        worst = std::max (worst, std::abs (ModulationRun::sine (phase) - std::sin (static_cast<double> (phase))));

    EXPECT_LT (worst, 1.0e-15);
}

namespace
{
float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float worst = 0.0f;

    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            worst = std::max (worst, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));

    return worst;
}

// Every variant over seconds of noise, worked out ahead and read for read.
void expectEveryVariantToMatchThePlainFormulas (double seconds, double rate = 48000.0)
{
    const auto input = noise (2, static_cast<int> (rate * seconds), 0.5f, 11);

    for (int algorithm = 0; algorithm <= 4; ++algorithm)
    {
        for (int variant = 0; variant < 3; ++variant)
        {
            auto fast = makeProcessor (rate);
            auto plain = makeProcessor (rate);
            plain->fastPath = false;

            for (auto* processor : { fast.get(), plain.get() })
            {
                select (*processor, algorithm, variant);
                setValue (processor->preDelayKnobValue, 12.0f);
                setValue (processor->lpfFrequency, 9000.0f);
                setValue (processor->bitDepthKnobValue, 14.5f);
                setValue (processor->modulationAmp, 16.0f);
            }

            // The smoothers are shared by the channels, so both take the
            // same blocks; 500 is no multiple of the runs.
            const auto fastOut = process (*fast, input, 500);
            const auto plainOut = process (*plain, input, 500);

            EXPECT_LE (largestDifference (fastOut, plainOut), 1.0e-5f)
                << "algorithm " << algorithm << " variant " << variant << " at " << rate << " Hz";
            EXPECT_GT (fastOut.getMagnitude (0, input.getNumSamples()), 0.01f);
        }
    }
}
} // namespace

TEST (FastPath, EveryVariantMatchesThePlainFormulasOverSecondsOfNoise)
{
    expectEveryVariantToMatchThePlainFormulas (2.0);
}

// At low rates short delays and early reflections meet a run's own writes
// and are read call by call; at high rates delays reach far into the rings.
TEST (FastPath, EveryVariantMatchesThePlainFormulasAtLowAndHighRates)
{
    expectEveryVariantToMatchThePlainFormulas (0.5, 8000.0);
    expectEveryVariantToMatchThePlainFormulas (0.25, 192000.0);
}

TEST (FastPath, TheRunsMatchWithoutWideVectorsToo)
{
    ModulationRun::allowAvx2 = false;
    expectEveryVariantToMatchThePlainFormulas (1.0);
    ModulationRun::allowAvx2 = true;
}

// A run reads ahead only the lines, with the delays, of the channel's last
// run: a new selection (even one sharing its table, or keeping the rings) or
// a delay written straight into the table must end that at once.
TEST (FastPath, StaysExactAcrossSwitchesAndTableWritesMidStream)
{
    constexpr double rate = 48000.0;
    const auto input = noise (2, 4800, 0.5f, 5);
    auto fast = makeProcessor (rate);
    auto plain = makeProcessor (rate);
    plain->fastPath = false;

    struct Step
    {
        int algorithm, variant;
        bool clearRings;
    };

    const Step steps[] = { { 0, 0, true }, { 0, 2, false }, { 1, 1, false }, { 4, 1, false },
                           { 4, 2, false }, { 3, 0, true }, { 2, 2, false }, { 0, 1, false } };

    for (const auto& step : steps)
    {
        for (auto* processor : { fast.get(), plain.get() })
        {
            processor->algorithmIndex = step.algorithm;
            processor->variantIndex = step.variant;
            processor->setDelayTimesAndGainValues();

            if (step.clearRings)
                processor->emptyDelayBuffers();
        }

        EXPECT_LE (largestDifference (process (*fast, input, 256), process (*plain, input, 256)), 1.0e-5f)
            << "after switching to algorithm " << step.algorithm << " variant " << step.variant;
    }

    // Schroeder's six combs read line 8 last; move it by a few samples.
    for (auto* processor : { fast.get(), plain.get() })
        for (int ch = 0; ch < 2; ++ch)
            processor->delayTimes[8][ch] += 3.5f;

    EXPECT_LE (largestDifference (process (*fast, input, 256), process (*plain, input, 256)), 1.0e-5f)
        << "after a delay was written into the table";
}

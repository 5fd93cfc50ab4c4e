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
// Every variant over seconds of noise, worked out ahead and read for read.
void expectEveryVariantToMatchThePlainFormulas (double seconds)
{
    constexpr double rate = 48000.0;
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

            float worst = 0.0f;

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < input.getNumSamples(); ++i)
                    worst = std::max (worst, std::abs (fastOut.getSample (ch, i) - plainOut.getSample (ch, i)));

            EXPECT_LE (worst, 1.0e-5f) << "algorithm " << algorithm << " variant " << variant;
            EXPECT_GT (fastOut.getMagnitude (0, input.getNumSamples()), 0.01f);
        }
    }
}
} // namespace

TEST (FastPath, EveryVariantMatchesThePlainFormulasOverSecondsOfNoise)
{
    expectEveryVariantToMatchThePlainFormulas (2.0);
}

TEST (FastPath, TheRunsMatchWithoutWideVectorsToo)
{
    ModulationRun::allowAvx2 = false;
    expectEveryVariantToMatchThePlainFormulas (1.0);
    ModulationRun::allowAvx2 = true;
}

#include "EngineTestSupport.h"

#include <cmath>

using namespace EngineTest;

// The engine works out a run's LFO sines, read positions and reads ahead,
// caches filter coefficients and tap offsets and skips smoothers that have
// settled; a run of one sample is the per-call formulas. None of that may
// change what comes out: runs of every length give the same bytes.

TEST (FastPath, LfoSineMatchesTheLibrarySineOverAWholeTurn)
{
    double worst = 0.0;

    for (float phase = 0.0f; phase < juce::MathConstants<float>::twoPi; phase = std::nextafter (phase + 1.0e-4f, 10.0f))
        worst = std::max (worst, std::abs (DelayLines::lfoSine (phase) - std::sin (static_cast<double> (phase))));

    EXPECT_LT (worst, 1.0e-15);
}

namespace
{
// The signal through the processor in blocks, the chain's runs at most
// runLength samples long.
template <int runLength>
juce::AudioBuffer<float> processInRuns (VelmoraAudioProcessor& processor, const juce::AudioBuffer<float>& input,
                                        int blockSize)
{
    juce::AudioBuffer<float> output (input);

    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        const int length = juce::jmin (blockSize, output.getNumSamples() - start);
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, length);
        processor.processInRunsOf<runLength> (block);
    }

    return output;
}

bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;

    return true;
}

// Every variant over seconds of noise, in the engine's runs and in runs of
// runLength samples.
template <int runLength>
void expectEveryVariantToMatchTheShorterRuns (double seconds, double rate = 48000.0, float modulation = 16.0f)
{
    const auto input = noise (2, static_cast<int> (rate * seconds), 0.5f, 11);

    for (int algorithm = 0; algorithm <= 4; ++algorithm)
    {
        for (int variant = 0; variant < 3; ++variant)
        {
            auto engine = makeProcessor (rate);
            auto shorter = makeProcessor (rate);

            for (auto* processor : { engine.get(), shorter.get() })
            {
                select (*processor, algorithm, variant);
                setValue (processor->preDelayKnobValue, 12.0f);
                setValue (processor->lpfFrequency, 9000.0f);
                setValue (processor->bitDepthKnobValue, 14.5f);
                setValue (processor->modulationAmp, modulation);
            }

            // The smoothers are shared by the channels, so both take the
            // same blocks; 500 is no multiple of the runs.
            const auto engineOut = process (*engine, input, 500);

            EXPECT_TRUE (identical (engineOut, processInRuns<runLength> (*shorter, input, 500)))
                << "algorithm " << algorithm << " variant " << variant << " at " << rate << " Hz, runs of " << runLength;
            EXPECT_GT (engineOut.getMagnitude (0, input.getNumSamples()), 0.01f);
        }
    }
}
} // namespace

TEST (FastPath, EveryVariantMatchesThePlainFormulasOverSecondsOfNoise)
{
    expectEveryVariantToMatchTheShorterRuns<1> (2.0);
}

// At low rates short delays and early reflections meet a run's own writes
// and are read when they are made; at high rates delays reach far into the
// rings; at 44.1 kHz Gardner's shortest line does, with a deep swing.
TEST (FastPath, EveryVariantMatchesThePlainFormulasAtLowAndHighRates)
{
    expectEveryVariantToMatchTheShorterRuns<1> (0.5, 8000.0, 8.0f);
    expectEveryVariantToMatchTheShorterRuns<1> (0.5, 44100.0);
    expectEveryVariantToMatchTheShorterRuns<1> (0.25, 192000.0);
}

// Runs whose length is no multiple of the vectors' leave a rest to the
// scalar code.
TEST (FastPath, RunsOfEveryLengthAgree)
{
    expectEveryVariantToMatchTheShorterRuns<3> (0.5);
    expectEveryVariantToMatchTheShorterRuns<8> (0.5);
    expectEveryVariantToMatchTheShorterRuns<37> (0.5);
}

// A new selection (even one sharing its table, or keeping the rings) or a
// delay written straight into the table takes effect at once.
TEST (FastPath, StaysExactAcrossSwitchesAndTableWritesMidStream)
{
    constexpr double rate = 48000.0;
    const auto input = noise (2, 4800, 0.5f, 5);
    auto engine = makeProcessor (rate);
    auto plain = makeProcessor (rate);

    struct Step
    {
        int algorithm, variant;
        bool clearRings;
    };

    const Step steps[] = { { 0, 0, true }, { 0, 2, false }, { 1, 1, false }, { 4, 1, false },
                           { 4, 2, false }, { 3, 0, true }, { 2, 2, false }, { 0, 1, false } };

    for (const auto& step : steps)
    {
        for (auto* processor : { engine.get(), plain.get() })
        {
            processor->algorithmIndex = step.algorithm;
            processor->variantIndex = step.variant;
            processor->setDelayTimesAndGainValues();

            if (step.clearRings)
                processor->emptyDelayBuffers();
        }

        EXPECT_TRUE (identical (process (*engine, input, 256), processInRuns<1> (*plain, input, 256)))
            << "after switching to algorithm " << step.algorithm << " variant " << step.variant;
    }

    // Schroeder's six combs read line 8 last; move it by a few samples.
    for (auto* processor : { engine.get(), plain.get() })
        for (int ch = 0; ch < 2; ++ch)
            processor->chain.tables.delayTimes[8][ch] += 3.5f;

    EXPECT_TRUE (identical (process (*engine, input, 256), processInRuns<1> (*plain, input, 256)))
        << "after a delay was written into the table";
}

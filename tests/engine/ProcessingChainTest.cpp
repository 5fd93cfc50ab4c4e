/*
 * Tests the whole processing chain through the processor's entry points. It covers bit reduction
 * ahead of the pre-delay, the dry path, pre-delay timing, and how smoothers advance across
 * channels. It also covers how non-finite, huge or runaway values, extreme filter settings,
 * denormals and extra channels are handled. Most tests run a processor beside a twin and require
 * bitwise identical output, so any change in the order of steps or in the arithmetic shows up.
 */
#include "EngineTestSupport.h"
#include "RangeAssertionAllowed.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace EngineTest;

namespace
{
using Processor = VelmoraAudioProcessor;

// Compares bytes rather than values, so -0.0 and 0.0 differ while two NaNs with the same bits
// match. Buffers of different shape are never identical.
bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;

    return true;
}

// The cell the pre-delay line wrote last, which holds the bit-reduced input.
float lastPreDelayInput (Processor& processor, int channel)
{
    return processor.chain.lines (channel).cellBehind (Processor::preDelayLine, 1);
}

int wetOnset (float preDelayMs)
{
    auto processor = makeProcessor (44100.0);
    // Uses algorithm 0, variant 2, with modulation at its minimum of 0.1.
    select (*processor, 0, 2);
    setValue (processor->modulationAmp, 0.1f);
    setValue (processor->preDelayKnobValue, preDelayMs);

    // Let the pre-delay smoother settle before the impulse.
    juce::AudioBuffer<float> silence (2, 20000);
    silence.clear();
    process (*processor, silence);

    // Returns where firstAbove, with a threshold of 1e-6, finds the first sound in the output for
    // an 8000-sample impulse. The impulse follows the settled silence.
    return firstAbove (process (*processor, impulse (2, 8000)), 0, 1e-6f);
}
} // namespace

TEST (ProcessingChain, BitDepthRoundsTowardsPlusInfinityBelow24Bits)
{
    // The step is 2^-(bits - 1) and values round up. At 8 bits, 0.3 * 128 = 38.4 becomes 39,
    // giving 0.3046875, and -38.4 becomes -38, giving -0.296875. At 12 bits, 0.3 * 2048 = 614.4
    // becomes 615. At 24 bits the input is stored unchanged.
    const struct
    {
        float bits, input, expected;
    } cases[] = {
        { 8.0f, 0.3f, 0.3046875f },
        { 8.0f, -0.3f, -0.296875f },
        { 24.0f, 0.3f, 0.3f },
        { 24.0f, -0.123456789f, -0.123456789f },
        { 12.0f, 0.3f, 615.0f / 2048.0f },
    };

    for (const auto& c : cases)
    {
        auto processor = makeProcessor();
        setValue (processor->bitDepthKnobValue, c.bits);

        juce::AudioBuffer<float> buffer (2, 1);
        buffer.setSample (0, 0, c.input);
        buffer.setSample (1, 0, c.input);
        process (*processor, buffer);

        EXPECT_EQ (lastPreDelayInput (*processor, 0), c.expected) << c.bits << " bits, " << c.input;
    }
}

TEST (ProcessingChain, DryOnlyReturnsTheInputTimesGainWhateverTheAlgorithm)
{
    const auto input = noise (2, 3000);

    for (int algorithm = 0; algorithm <= 4; ++algorithm)
    {
        auto processor = makeProcessor();
        select (*processor, algorithm, 1);
        setValue (processor->wetKnobValue, 0.0f);
        setValue (processor->overallGainKnob, 0.7f);
        // The gain is read back from the parameter, so the expected value uses the exact float it
        // holds rather than the literal 0.7.
        const float gain = processor->overallGainKnob->get();

        const auto output = process (*processor, input);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ (output.getSample (ch, i), input.getSample (ch, i) * gain) << "algorithm " << algorithm;
    }

    auto silent = makeProcessor();
    setValue (silent->overallGainKnob, 0.0f);
    const auto output = process (*silent, input);
    // With gain 0 the output is all zero even at the default full wet mix, so the gain also scales
    // the wet signal.
    EXPECT_EQ (output.getMagnitude (0, output.getNumSamples()), 0.0f);
}

TEST (ProcessingChain, ImpulseReachesTheReverbAfterThePreDelay)
{
    const int withoutPreDelay = wetOnset (0.0f);
    const int withPreDelay = wetOnset (50.0f);

    // The first comb of eight, 888.4 samples at 44.1 kHz, is heard first.
    EXPECT_NEAR (withoutPreDelay, 888, 3);
    // 50 ms at 44.1 kHz is 0.05 * 44100 = 2205 samples added to the onset.
    EXPECT_NEAR (withPreDelay - withoutPreDelay, 2205, 2);
}

TEST (ProcessingChain, SmoothersRunOnAcrossChannelZeroThenChannelOne)
{
    auto stereo = makeProcessor();
    auto mono = makeProcessor();
    ASSERT_TRUE (mono->setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } }));

    for (auto* processor : { stereo.get(), mono.get() })
    {
        setValue (processor->preDelayKnobValue, 80.0f);
        setValue (processor->hpfFrequency, 900.0f);
        setValue (processor->lpfFrequency, 1500.0f);
    }

    // One stereo block of 300 samples moves them as far as 600 mono samples.
    process (*stereo, noise (2, 300), 300);
    // The third argument is the block size. Mono runs 600 one-channel samples, so its smoothers
    // take as many steps as the stereo block's two channels together.
    process (*mono, noise (1, 600), 600);

    EXPECT_GT (stereo->chain.smoothedPreDelay, 0.0f);
    // Exact equality requires the smoothed pre-delay and both filter frequencies to step once per
    // sample per channel. Within a block they carry on from channel 0 into channel 1.
    EXPECT_EQ (stereo->chain.smoothedPreDelay, mono->chain.smoothedPreDelay);
    EXPECT_EQ (stereo->chain.smoothedHpfFrequency, mono->chain.smoothedHpfFrequency);
    EXPECT_EQ (stereo->chain.smoothedLpfFrequency, mono->chain.smoothedLpfFrequency);
}

TEST (ProcessingChain, NonFiniteInputEntersAsSilence)
{
    auto input = noise (2, 2000);
    auto zeroed = input;
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };

    for (int i = 0; i < 3; ++i)
    {
        // Bad values go to sample 100 of channel 0, sample 600 of channel 1 and sample 1100 of
        // channel 0. The zeroed copy holds 0 in the same places.
        input.setSample (i % 2, 100 + 500 * i, bad[i]);
        zeroed.setSample (i % 2, 100 + 500 * i, 0.0f);
    }

    auto processor = makeProcessor();
    auto twin = makeProcessor();
    const auto output = process (*processor, input);

    EXPECT_TRUE (allFiniteAndBelow (output, 10.0f));
    // The twin is fed zeros where the bad values were and must produce bitwise the same output, so
    // no trace of a NaN or infinity remains in any state.
    EXPECT_TRUE (identical (output, process (*twin, zeroed)));
}

// Finite input far beyond full scale (64 samples near the float maximum, say)
// is a fault upstream, as a NaN is: every variant, mono and stereo, must sound
// from then on exactly as if silence had come instead.
TEST (ProcessingChain, InputFarBeyondFullScaleEntersAsSilenceInEveryVariant)
{
    // The burst covers samples 700 to 763 in every channel present. That lies inside the third
    // 256-sample block, which spans 512 to 767.
    constexpr int burstStart = 700, burstLength = 64;
    const float farTooLoud[] = { 3.0e38f, -std::numeric_limits<float>::max(), 1.0e20f, -2.0e6f };

    for (const int numChannels : { 1, 2 })
    {
        auto input = noise (numChannels, 6000);
        auto silenced = input;

        for (int ch = 0; ch < numChannels; ++ch)
        {
            for (int i = 0; i < burstLength; ++i)
            {
                input.setSample (ch, burstStart + i, farTooLoud[i % 4]);
                silenced.setSample (ch, burstStart + i, 0.0f);
            }
        }

        for (int algorithm = 0; algorithm <= 4; ++algorithm)
        {
            for (int variant = 0; variant < 3; ++variant)
            {
                auto processor = makeProcessor();
                auto twin = makeProcessor();

                for (auto* p : { processor.get(), twin.get() })
                {
                    if (numChannels == 1)
                    {
                        ASSERT_TRUE (p->setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } }));
                    }

                    select (*p, algorithm, variant);
                }

                const auto output = process (*processor, input, 256);
                // Both processors share layout, algorithm and variant, so any difference comes
                // from the burst alone. This covers 15 combinations in mono and 15 in stereo.
                EXPECT_TRUE (allFiniteAndBelow (output, 10.0f) && identical (output, process (*twin, silenced, 256)))
                    << "algorithm " << algorithm << " variant " << variant << ", " << numChannels << " channel(s)";
            }
        }
    }
}

// A loop that runs away (the large room's can, at rates so low that its
// delays are shorter than the modulation's swing) must be caught long before
// it overflows and start afresh. Simulated by loading every ring with 1e30.
TEST (ProcessingChain, AChannelWhoseLoopsRanAwayStartsAfresh)
{
    for (int algorithm = 0; algorithm <= 4; ++algorithm)
    {
        for (int variant = 0; variant < 3; ++variant)
        {
            auto processor = makeProcessor (48000.0);
            select (*processor, algorithm, variant);
            // Plays 2048 samples of noise first, so the rings hold ordinary signal before
            // fillEveryRing overwrites them.
            process (*processor, noise (2, 2048));

            fillEveryRing (*processor, 1.0e30f);

            const auto output = process (*processor, noise (2, 8192, 0.5f, 2));
            EXPECT_TRUE (allFiniteAndBelow (output, 10.0f)) << "algorithm " << algorithm << " variant " << variant;
            // The second half, samples 4096 to 8191, must exceed 0.01 in magnitude: the channel
            // has to recover and sound again rather than stay muted.
            EXPECT_GT (output.getMagnitude (4096, 4096), 0.01f)
                << "algorithm " << algorithm << " variant " << variant << " fell silent";
        }
    }
}

TEST (ProcessingChain, NonFiniteParameterValuesActAsTheirDefaults)
{
    const auto input = noise (2, 2000);

    for (int index = 0; index < 9; ++index)
    {
        auto processor = makeProcessor();
        auto twin = makeProcessor();
        // Each run puts one of the nine parameters on a fresh processor, beside a fresh twin left
        // at defaults.
        auto* parameter = processor->getParameters()[index];
        {
            const RangeAssertionAllowed hostWritesNaN;
            parameter->setValue (std::numeric_limits<float>::quiet_NaN());
        }
        // Confirms the NaN reached the parameter, so the comparison below really tests how
        // processing treats it.
        ASSERT_TRUE (std::isnan (dynamic_cast<juce::AudioParameterFloat*> (parameter)->get()));

        const auto output = process (*processor, input);
        EXPECT_TRUE (allFiniteAndBelow (output, 10.0f)) << parameter->getName (100);
        // The output must match the twin bitwise, so a NaN parameter acts exactly as its default
        // value.
        EXPECT_TRUE (identical (output, process (*twin, input))) << parameter->getName (100);
    }
}

TEST (ProcessingChain, FiltersStayFiniteWithCutOffsAtOrAboveNyquist)
{
    // 1 Hz is the rate before the first prepareToPlay.
    for (const double rate : { 1.0, 8000.0, 32000.0 })
    {
        auto processor = std::make_unique<Processor>();

        // A rate of 1 skips prepareToPlay and tests the processor as constructed. 8 kHz and 32 kHz
        // put the 20 kHz low-pass above their Nyquist frequencies of 4 kHz and 16 kHz.
        if (rate > 1.0)
            processor->prepareToPlay (rate, 512);

        setValue (processor->lpfFrequency, 20000.0f);
        setValue (processor->hpfFrequency, 1000.0f);
        // Setting the smoothed value directly applies the 20 kHz cut-off from the first sample,
        // without waiting for the smoother's glide.
        processor->chain.smoothedLpfFrequency = 20000.0f;

        const auto output = process (*processor, noise (2, 64000));
        EXPECT_TRUE (allFiniteAndBelow (output, 10.0f)) << "rate " << rate;
    }
}

// Rounded to float, the coefficients of a very low cut-off at a very high rate
// can put a pole outside the unit circle: the filters would grow without bound
// on ordinary input.
TEST (ProcessingChain, FiltersStayBoundedWithTheLowestCutOffAtVeryHighRates)
{
    for (const double rate : { 800000.0, 1000000.0, 3072000.0 })
    {
        auto processor = makeProcessor (rate);
        setValue (processor->hpfFrequency, 20.0f);
        // Sets the smoothed high-pass frequency straight to the 20 Hz minimum so the filter runs
        // at it from the first sample.
        processor->chain.smoothedHpfFrequency = 20.0f;

        EXPECT_TRUE (allFiniteAndBelow (process (*processor, noise (2, 150000)), 10.0f)) << "rate " << rate;
    }
}

TEST (ProcessingChain, DenormalsAreFlushedWhileProcessing)
{
    auto processor = makeProcessor();
    // Wet at 0 leaves only the dry path, so the output is the input times the default gain of 1.
    setValue (processor->wetKnobValue, 0.0f);

    juce::AudioBuffer<float> buffer (2, 16);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 16; ++i)
            buffer.setSample (ch, i, std::numeric_limits<float>::denorm_min() * 1000.0f);

    // denorm_min * 1000 is still below the smallest normal float, so every input sample is
    // subnormal. An all-zero output shows they were flushed, not passed on.
    const auto output = process (*processor, buffer);
    EXPECT_EQ (output.getMagnitude (0, 16), 0.0f);
}

TEST (ProcessingChain, ChannelsBeyondTheSecondAreLeftUntouched)
{
    auto processor = makeProcessor();
    const auto input = noise (4, 1000);
    const auto output = process (*processor, input);

    for (int ch = 2; ch < 4; ++ch)
        EXPECT_EQ (std::memcmp (output.getReadPointer (ch), input.getReadPointer (ch), sizeof (float) * 1000), 0);

    // Channel 0 must differ from its input, which shows the block was processed while channels 2
    // and 3 were kept as they were.
    EXPECT_NE (std::memcmp (output.getReadPointer (0), input.getReadPointer (0), sizeof (float) * 1000), 0);
}

TEST (ProcessingChain, EveryAlgorithmIndexAbove3OrNegativeRunsTheRooms)
{
    const auto input = noise (2, 4000);
    auto rooms = makeProcessor();
    select (*rooms, 4, 1);
    const auto expected = process (*rooms, input);

    // Out-of-range indices of both signs, including the int limits, must all match algorithm 4,
    // variant 1 bitwise.
    for (const int index : { 5, 7, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min() })
    {
        auto processor = makeProcessor();
        select (*processor, index, 1);
        EXPECT_TRUE (identical (process (*processor, input), expected)) << "algorithm index " << index;
    }
}

// Once the smoothers have settled, a stereo block runs both channels' output
// stages side by side: each channel must still hear only its own input, and
// channel 0 must sound exactly as a mono processor does.
TEST (ProcessingChain, SettledStereoBlocksKeepTheChannelsApart)
{
    const auto left = noise (1, 4096, 0.5f, 11);
    const auto right = noise (1, 4096, 0.5f, 12);

    const auto stereoOf = [] (const juce::AudioBuffer<float>* l, const juce::AudioBuffer<float>* r)
    {
        juce::AudioBuffer<float> buffer (2, 4096);
        buffer.clear();
        if (l != nullptr) buffer.copyFrom (0, 0, *l, 0, 0, 4096);
        if (r != nullptr) buffer.copyFrom (1, 0, *r, 0, 0, 4096);
        return buffer;
    };

    for (int algorithm = 0; algorithm <= 4; ++algorithm)
    {
        auto both = makeProcessor();
        auto leftOnly = makeProcessor();
        auto rightOnly = makeProcessor();
        auto mono = makeProcessor();
        ASSERT_TRUE (mono->setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } }));

        for (auto* processor : { both.get(), leftOnly.get(), rightOnly.get(), mono.get() })
            select (*processor, algorithm, 1);

        const auto fromBoth = process (*both, stereoOf (&left, &right));
        const auto fromLeft = process (*leftOnly, stereoOf (&left, nullptr));
        const auto fromRight = process (*rightOnly, stereoOf (nullptr, &right));
        const auto fromMono = process (*mono, left);

        const auto sameChannel = [] (const juce::AudioBuffer<float>& a, int channelA,
                                     const juce::AudioBuffer<float>& b, int channelB)
        {
            return std::memcmp (a.getReadPointer (channelA), b.getReadPointer (channelB),
                                sizeof (float) * (size_t) a.getNumSamples()) == 0;
        };

        // Each stereo channel is compared with a run in which the other input was silent. Channel
        // 0 is also compared with a mono processor fed the same left noise.
        EXPECT_TRUE (sameChannel (fromBoth, 0, fromLeft, 0)) << "the right input leaks into the left, algorithm " << algorithm;
        EXPECT_TRUE (sameChannel (fromBoth, 1, fromRight, 1)) << "the left input leaks into the right, algorithm " << algorithm;
        EXPECT_TRUE (sameChannel (fromBoth, 0, fromMono, 0)) << "stereo channel 0 differs from mono, algorithm " << algorithm;
    }
}

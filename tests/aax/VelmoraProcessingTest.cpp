// Audio through Velmora in the host stand-in: bypass, both channel layouts,
// host automation against the processor set directly, and a long run with
// every kind of block, rate and parameter change a host may send.

#include "AAX_IParameter.h"
#include "PluginProcessor.h"
#include "SameSamples.h"
#include "VelmoraHostFixture.h"

#include <cmath>
#include <limits>

namespace
{
// Largest absolute sample of one channel, from `start` to the end of the buffer.
float PeakAfter (const juce::AudioBuffer<float>& buffer, int channel, int start)
{
    return buffer.getMagnitude (channel, start, buffer.getNumSamples() - start);
}

// The parameter settings a test makes, as normalised values by ID.
using ParameterValues = std::vector<std::pair<const char*, float>>;
} // namespace

using VelmoraAudio = VelmoraHost;

TEST_F (VelmoraAudio, BypassPassesTheInputThroughExactlyInBothLayouts)
{
    // Each layout gets its own instance, destroyed at the end of its iteration, so the fixture's
    // unload check finds none left.
    for (const int channels : { 1, 2 })
    {
        const auto instance = Instantiate (Settings (channels));
        const auto input = Noise (channels, 6000);

        instance->SetBypass (true);
        // With bypass on, the output must equal the input exactly; 6000 samples at 480 per block
        // end in a 240-sample block.
        EXPECT_TRUE (SameSamples (Render (*instance, input, 480), input)) << channels << " channels";

        instance->SetBypass (false);
        // At the default 48 kHz, 48000 samples are one second, and the checks below look at the
        // second half of it.
        const auto output = Render (*instance, Impulse (channels, 48000), 480);
        for (int channel = 0; channel < channels; ++channel)
            EXPECT_GT (PeakAfter (output, channel, 24000), 1.0e-4f) << "a reverberant tail after half a second, channel "
                                                                     << channel << " of " << channels;

        const auto packets = instance->Services().Controller().Calls().Entries();
        // std::find does not check order, so these two lines only require that each of the two
        // PostPacket calls appears somewhere in the controller's log.
        EXPECT_NE (std::find (packets.begin(), packets.end(), "PostPacket(3, 01 00 00 00)"), packets.end());
        EXPECT_NE (std::find (packets.begin(), packets.end(), "PostPacket(3, 00 00 00 00)"), packets.end());
    }
}

TEST_F (VelmoraAudio, RendersInPlaceAsIntoSeparateOutputs)
{
    const auto input = Noise (2, 4096);
    // This instance is a temporary and is destroyed at the end of the statement, before the second
    // one is created.
    const auto separate = Render (*Instantiate(), input, 512);

    const auto instance = Instantiate();
    auto inPlace = input;
    for (int start = 0; start < inPlace.getNumSamples(); start += 512)
    {
        // 4096 is a multiple of 512, so all 8 blocks are full and in and out share one set of
        // pointers.
        float* channels[2] = { inPlace.getWritePointer (0, start), inPlace.getWritePointer (1, start) };
        instance->Process (channels, channels, 512);
    }
    EXPECT_TRUE (SameSamples (inPlace, separate));
}

TEST_F (VelmoraAudio, HostAutomationSoundsAsTheSameSettingMadeOnTheProcessor)
{
    const ParameterValues first { { "wetKnobValue", 0.4f }, { "reverbTimeKnob", 0.6f }, { "preDelayKnobValue", 0.2f },
                                  { "lpfFrequency", 0.7f } };
    const ParameterValues second { { "diffusionAmountKnob", 0.3f }, { "bitDepthKnobValue", 0.25f }, { "hpfFrequency", 0.1f } };
    // The input is 9728 samples long, and changeAt is 4864, the start of block 19, halfway
    // through.
    const int blockSize = 256, changeAt = 19 * blockSize;
    const auto input = Noise (2, 38 * blockSize);

    const auto instance = Instantiate();
    const auto hosted = Render (*instance, input, blockSize, [&] (int start) {
        // Every other block gets an empty list, so automation arrives only at the start of blocks
        // 0 and 19.
        for (const auto& [id, value] : start == 0 ? first : start == changeAt ? second : ParameterValues())
            instance->Automate (id, value);
    });

    // The same settings made directly on a processor of the same kind.
    const auto direct = std::make_unique<VelmoraAudioProcessor>();
    direct->setRateAndBufferSizeDetails (48000.0, 4096);
    direct->prepareToPlay (48000.0, 4096);
    const auto set = [&] (const ParameterValues& values) {
        for (const auto& [id, value] : values)
            for (auto* parameter : direct->getParameters())
                if (dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter)->paramID == id)
                    parameter->setValueNotifyingHost (value);
    };

    auto expected = input;
    juce::MidiBuffer midi;
    const juce::ScopedNoDenormals noDenormals;
    for (int start = 0; start < expected.getNumSamples(); start += blockSize)
    {
        set (start == 0 ? first : start == changeAt ? second : ParameterValues());
        // The block points into expected's channels at `start`, so processBlock overwrites the
        // copied input in place and expected ends up holding the direct output.
        juce::AudioBuffer<float> block (expected.getArrayOfWritePointers(), 2, start, blockSize);
        direct->processBlock (block, midi);
    }

    EXPECT_TRUE (SameSamples (hosted, expected));
    // This rules out a match between two silent outputs.
    EXPECT_GT (hosted.getMagnitude (0, hosted.getNumSamples()), 0.0f);
}

TEST_F (VelmoraAudio, StaysFiniteAndNormalThroughAnyBlockRateAndParameterChange)
{
    // Blocks cycle through these sizes by index, including an empty block and 5000, the whole
    // input length.
    const int blockSizes[] = { 0, 1, 17, 64, 512, 4096, 5000 };
    // NaN, both infinities and values below 0 and above 1; the stored normalised value must still
    // stay within [0, 1].
    const double badValues[] = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(), -0.5, 7.0 };
    juce::Random random (42);

    for (const float rate : { 44100.0f, 48000.0f, 96000.0f, 192000.0f })
    {
        const auto instance = Instantiate (Settings (2, rate));
        const auto ids = instance->ParameterIDs();
        // The seed comes from the rate, so each rate gets different noise.
        const auto input = Noise (2, 5000, int (rate));
        juce::AudioBuffer<float> output (2, 5000);
        int64_t rendered = 0;

        // The loop runs until a quarter second of samples has been processed. At 48000 Hz that is
        // 12000: the first seven sizes sum to 9690, and block 12 (4096) brings the total to 14380,
        // so 13 blocks run.
        for (int block = 0; rendered < int64_t (rate / 4); ++block)
        {
            // Between blocks the host moves a parameter or two, now and then to a value no parameter can take.
            for (int changes = random.nextInt (3); --changes >= 0;)
            {
                const auto& id = ids[size_t (random.nextInt (int (ids.size())))];
                // About one change in eight uses a bad value.
                const double value = random.nextInt (8) == 0 ? badValues[random.nextInt (std::size (badValues))]
                                                             : random.nextDouble();
                instance->Automate (id.c_str(), value);
                const double stored = instance->NormalizedValue (id.c_str());
                ASSERT_TRUE (stored >= 0.0 && stored <= 1.0) << id << " took " << value;
            }

            const int size = blockSizes[block % std::size (blockSizes)];
            // Every block reads from the start of the same input and writes from the start of
            // output; the largest size, 5000, fits both buffers.
            const float* in[2] = { input.getReadPointer (0), input.getReadPointer (1) };
            float* out[2] = { output.getWritePointer (0), output.getWritePointer (1) };
            instance->Process (in, out, size);
            rendered += size;

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < size; ++i)
                {
                    const float sample = out[channel][i];
                    // This rejects NaN, infinities and subnormal samples, and ASSERT ends the test
                    // at the first one.
                    ASSERT_TRUE (std::isfinite (sample) && std::fpclassify (sample) != FP_SUBNORMAL)
                        << sample << " at " << rate << " Hz, block " << block << " of " << size;
                }
        }
    }
}

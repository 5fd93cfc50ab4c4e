/*
 * Loads the plug-in bundle into one HostSession that every test of a suite shares, and builds
 * effect instances from that session's effect. After each test it expects the session's
 * CanUnloadNow to return 0, so each test must destroy every instance it made before it ends. The
 * static helpers pick a mono or stereo layout and a sample rate, create and initialise an
 * instance, feed a buffer through it block by block, and make impulse or seeded noise inputs.
 */
#pragma once

// The real Velmora module loaded, started and registered by the host
// stand-in once for a suite of tests, and instances of it run the way the
// host runs them.

#include "HostEffectInstance.h"
#include "HostSession.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <memory>

class VelmoraHost : public testing::Test
{
protected:
    static void SetUpTestSuite() { session = std::make_unique<HostSession> (VELMORA_BUNDLE_PATH); }
    static void TearDownTestSuite() { session.reset(); }

    void TearDown() override
    {
        // TearDown runs after the test body, once the test's local instances have been destroyed,
        // so an instance still held elsewhere makes this check fail.
        EXPECT_EQ (session->CanUnloadNow(), 0) << "a test left an instance of the plug-in alive";
    }

    static HostInstanceSettings Settings (int channels = 2, float sampleRate = 48000.0f)
    {
        HostInstanceSettings settings;
        // Any count other than 1 gives the stereo layout, so 2 and 3 both map to stereo.
        const auto stems = channels == 1 ? AAX_eStemFormat_Mono : AAX_eStemFormat_Stereo;
        settings.context.inputStemFormat = stems;
        settings.context.outputStemFormat = stems;
        settings.context.sampleRate = sampleRate;
        return settings;
    }

    static std::unique_ptr<HostEffectInstance> Instantiate (const HostInstanceSettings& settings = Settings())
    {
        auto instance = std::make_unique<HostEffectInstance> (session->Effect(), settings);
        // A failed initialisation is only recorded, and the instance is still returned, so the
        // test carries on with it.
        EXPECT_EQ (instance->InitializeResult(), resultSuccess);
        return instance;
    }

    // Renders `input` through the instance in blocks of `blockSize`
    // samples, into a separate output as a host does; `beforeBlock` is told
    // where each block starts.
    static juce::AudioBuffer<float> Render (HostEffectInstance& instance, const juce::AudioBuffer<float>& input,
                                            int blockSize, const std::function<void (int)>& beforeBlock = {})
    {
        juce::AudioBuffer<float> output (input.getNumChannels(), input.getNumSamples());
        output.clear();

        // The step is at least 1, so a block size of 0 still moves through the buffer; each call
        // then gets 0 samples and the output stays cleared.
        for (int start = 0; start < input.getNumSamples(); start += std::max (blockSize, 1))
        {
            if (beforeBlock)
                beforeBlock (start);

            // With a mono input the second entry of each array stays null.
            const float* in[2] = {};
            float* out[2] = {};
            for (int channel = 0; channel < input.getNumChannels(); ++channel)
            {
                in[channel] = input.getReadPointer (channel, start);
                out[channel] = output.getWritePointer (channel, start);
            }
            // The last block is cut to what is left: 6000 samples in blocks of 480 give twelve
            // full blocks and a final block of 240.
            instance.Process (in, out, std::min (blockSize, input.getNumSamples() - start));
        }

        return output;
    }

    static juce::AudioBuffer<float> Impulse (int channels, int numSamples)
    {
        juce::AudioBuffer<float> buffer (channels, numSamples);
        buffer.clear();
        for (int channel = 0; channel < channels; ++channel)
            buffer.setSample (channel, 0, 1.0f);
        return buffer;
    }

    static juce::AudioBuffer<float> Noise (int channels, int numSamples, int seed = 1)
    {
        // The same seed gives the same noise on every run, and values fall in [-1, 1) because
        // nextFloat lies in [0, 1).
        juce::Random random (seed);
        juce::AudioBuffer<float> buffer (channels, numSamples);
        for (int channel = 0; channel < channels; ++channel)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (channel, i, random.nextFloat() * 2.0f - 1.0f);
        return buffer;
    }

    static inline std::unique_ptr<HostSession> session;
};

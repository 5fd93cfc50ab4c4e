/*
 * Serves an in-memory buffer through the AudioSource interface, handing out frames from a read
 * position that only moves forward. Each Read copies at most the frames still left, so once the
 * end is reached it copies nothing and returns 0.
 */
#pragma once

// Audio held in memory, read as any input is: the built-in test signal.

#include "AudioSource.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

class ClipSource : public AudioSource
{
public:
    ClipSource (juce::AudioBuffer<float> samples, double sampleRate)
        : mSamples (std::move (samples)), mSampleRate (sampleRate)
    {
    }

    const juce::AudioBuffer<float>& Samples() const { return mSamples; }

    int NumChannels() const override { return mSamples.getNumChannels(); }
    double SampleRate() const override { return mSampleRate; }
    int64_t LengthInFrames() const override { return mSamples.getNumSamples(); }

    int Read (float* const* channels, int frames) override
    {
        // For example, with 1000 frames held, 900 already read and 256 asked for, 100 frames are
        // copied.
        frames = std::min (frames, mSamples.getNumSamples() - mRead);
        for (int channel = 0; channel < mSamples.getNumChannels(); ++channel)
            std::copy_n (mSamples.getReadPointer (channel) + mRead, frames, channels[channel]);
        mRead += frames;
        return frames;
    }

private:
    juce::AudioBuffer<float> mSamples;
    double mSampleRate;
    int mRead = 0;
};

#pragma once

// An input at another rate than the session's, resampled as it is read, a
// block at a time. Every sound keeps its place in time: the resampler's
// filter is of linear phase and its delay taken out.

#include "AudioSource.h"

#include <juce_audio_basics/juce_audio_basics.h>

struct soxr;

class ResampledSource : public AudioSource
{
public:
    // Reads `input`, which must outlive this, at `sampleRate`. Throws
    // std::runtime_error when the resampler cannot be made.
    ResampledSource (AudioSource& input, double sampleRate);
    ~ResampledSource() override;

    ResampledSource (const ResampledSource&) = delete;
    ResampledSource& operator= (const ResampledSource&) = delete;

    int NumChannels() const override { return mInput.NumChannels(); }
    double SampleRate() const override { return mSampleRate; }

    // The input's length at the new rate, a fraction of a frame rounded up.
    int64_t LengthInFrames() const override { return mLength; }

    int Read (float* const* channels, int frames) override;

private:
    bool Resample();
    int NextInput();

    AudioSource& mInput;
    const double mSampleRate;
    const int64_t mLength;
    soxr* mResampler = nullptr;

    juce::AudioBuffer<float> mIn; // the input given to the resampler next, silence after its end
    bool mInputEnded = false;
    int64_t mInputFrames = 0; // the input's frames given to the resampler

    juce::AudioBuffer<float> mOut; // resampled and not yet read
    int mOutLength = 0, mOutUsed = 0;
    int64_t mFramesMade = 0, mFramesRead = 0;
};

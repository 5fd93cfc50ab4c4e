#pragma once

// The render's WAV file, written as the audio is made: 32-bit float samples
// with the header non-PCM data asks for (an 18-byte format chunk and a fact
// chunk holding the frame count), RF64 where the sizes outgrow 32 bits.

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

class FloatWavWriter
{
public:
    // Writes a header into `stream` for up to `mostFrames` frames, RF64 when
    // those would not fit a RIFF form; its sizes are filled in by Finish.
    // The stream must outlive this object and be able to go back to its start.
    FloatWavWriter (juce::OutputStream& stream, int numChannels, double sampleRate, int64_t mostFrames);

    // Appends frames, one pointer per channel.
    void Write (const float* const* channels, int frames);

    // Writes the sizes into the header; answers whether the stream took all.
    bool Finish();

    int64_t FramesWritten() const { return mFrames; }

    // Whether a file of that many frames needs the RF64 form.
    static bool NeedsRf64 (int numChannels, int64_t frames);

private:
    void WriteHeader();

    juce::OutputStream& mStream;
    const int mNumChannels;
    const uint32_t mSampleRate;
    const bool mRf64;
    int64_t mFrames = 0;
    juce::HeapBlock<float> mInterleaved;
    int mInterleavedFrames = 0;
};

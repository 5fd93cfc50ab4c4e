#pragma once

// The audio a render reads, block by block at the session's rate: a WAV
// file, the same resampled, or the built-in test signal. Only a block is
// held at a time, so that an input of any length renders in steady memory.

#include <cstdint>

class AudioSource
{
public:
    virtual ~AudioSource() = default;

    virtual int NumChannels() const = 0;
    virtual double SampleRate() const = 0;

    // The frames Read gives in all.
    virtual int64_t LengthInFrames() const = 0;

    // Fills the channels with the next frames, at most `frames` of them;
    // answers how many, fewer than asked only at the end, 0 after it.
    // Throws std::runtime_error when the audio can no longer be read.
    virtual int Read (float* const* channels, int frames) = 0;
};

// The resampler is driven a fixed block at a time, whatever the size of the
// blocks read from it, so that what it holds and what it costs a frame stay
// the same at any block size and over an input of any length.

#include "ResampledSource.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace
{
constexpr int inputBlock = 4096, outputBlock = 4096;

int64_t LengthAt (const AudioSource& input, double sampleRate)
{
    return int64_t (std::ceil (double (input.LengthInFrames()) * sampleRate / input.SampleRate()));
}
} // namespace

ResampledSource::ResampledSource (AudioSource& input, double sampleRate)
    : mInput (input),
      mSampleRate (sampleRate),
      mLength (LengthAt (input, sampleRate)),
      mIn (input.NumChannels(), inputBlock),
      mOut (input.NumChannels(), outputBlock)
{
    // Its very-high quality: spurious tones stay below -140 dB. One thread,
    // so that a render gives the same bytes on every machine with as many cores.
    const auto io = soxr_io_spec (SOXR_FLOAT32_S, SOXR_FLOAT32_S);
    const auto quality = soxr_quality_spec (SOXR_VHQ, SOXR_LINEAR_PHASE);
    const auto runtime = soxr_runtime_spec (1);
    soxr_error_t error = nullptr;
    mResampler = soxr_create (input.SampleRate(), sampleRate, unsigned (input.NumChannels()), &error, &io, &quality, &runtime);
    if (error != nullptr)
        throw std::runtime_error (std::string ("the resampler cannot be made: ") + error);
}

ResampledSource::~ResampledSource()
{
    soxr_delete (mResampler);
}

// Reads the next block of the input for the resampler; after its end, a
// block of silence, which carries the input's last frames out of the filter.
int ResampledSource::NextInput()
{
    if (! mInputEnded)
    {
        const int read = mInput.Read (mIn.getArrayOfWritePointers(), inputBlock);
        mInputFrames += read;
        mInputEnded = read == 0;
        if (! mInputEnded)
            return read;
    }
    mIn.clear();
    return inputBlock;
}

// Fills the resampled block afresh, giving the resampler input only when it
// holds too little; false once it has made all it makes of the input.
//
// After the input's end it is given silence rather than told of the end: its
// end of input counts the frames still to come in an int and fails beyond
// 2^31 of them (an input of a few hertz resampled far up), where silence
// makes the same samples, and sooner. It is stopped where its end of input
// would stop: at the input's length at the new rate, to the nearest frame.
bool ResampledSource::Resample()
{
    mOutLength = mOutUsed = 0;
    const int numChannels = NumChannels();
    int given = 0;
    while (true)
    {
        int64_t wanted = outputBlock - mOutLength;
        if (mInputEnded)
        {
            const auto length = int64_t (double (mInputFrames) / (mInput.SampleRate() / mSampleRate) + 0.5);
            wanted = std::min (wanted, length - mFramesMade);
        }
        if (wanted <= 0)
            break;

        const float* in[2] = {};
        float* out[2] = {};
        for (int channel = 0; channel < numChannels; ++channel)
        {
            in[channel] = mIn.getReadPointer (channel);
            out[channel] = mOut.getWritePointer (channel) + mOutLength;
        }
        size_t made = 0;
        if (const auto error = soxr_process (mResampler, in, size_t (given), nullptr, out, size_t (wanted), &made))
            throw std::runtime_error (std::string ("resampling failed: ") + error);
        mOutLength += int (made);
        mFramesMade += int64_t (made);
        if (int64_t (made) == wanted)
            break;
        given = NextInput();
    }
    return mOutLength > 0;
}

int ResampledSource::Read (float* const* channels, int frames)
{
    frames = int (std::min<int64_t> (frames, mLength - mFramesRead));
    const int numChannels = NumChannels();
    int done = 0;

    while (done < frames)
    {
        // All given out: the last fraction of a frame is silence.
        if (mOutUsed == mOutLength && ! Resample())
        {
            for (int channel = 0; channel < numChannels; ++channel)
                std::fill (channels[channel] + done, channels[channel] + frames, 0.0f);
            done = frames;
            break;
        }

        const int count = std::min (frames - done, mOutLength - mOutUsed);
        for (int channel = 0; channel < numChannels; ++channel)
            std::copy_n (mOut.getReadPointer (channel) + mOutUsed, count, channels[channel] + done);
        mOutUsed += count;
        done += count;
    }

    mFramesRead += done;
    return done;
}

#include "ResampledSource.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace
{
constexpr int inputBlock = 4096;

int64_t LengthAt (const AudioSource& input, double sampleRate)
{
    return int64_t (std::ceil (double (input.LengthInFrames()) * sampleRate / input.SampleRate()));
}
} // namespace

ResampledSource::ResampledSource (AudioSource& input, double sampleRate)
    : mInput (input),
      mSampleRate (sampleRate),
      mLength (LengthAt (input, sampleRate)),
      mBlock (input.NumChannels(), inputBlock)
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

// The next block of the input, once the last is used up; false at its end.
bool ResampledSource::Refill()
{
    if (! mInputEnded && mBlockUsed == mBlockLength)
    {
        mBlockLength = mInput.Read (mBlock.getArrayOfWritePointers(), inputBlock);
        mBlockUsed = 0;
        mInputEnded = mBlockLength == 0;
    }
    return ! mInputEnded;
}

int ResampledSource::Read (float* const* channels, int frames)
{
    frames = int (std::min<int64_t> (frames, mLength - mFramesRead));
    const int numChannels = NumChannels();
    int done = 0;

    while (done < frames)
    {
        // Without input, the resampler gives out what it still holds.
        const bool more = Refill();

        const float* in[2] = {};
        float* out[2] = {};
        for (int channel = 0; channel < numChannels; ++channel)
        {
            in[channel] = mBlock.getReadPointer (channel) + mBlockUsed;
            out[channel] = channels[channel] + done;
        }
        size_t used = 0, made = 0;
        if (const auto error = soxr_process (mResampler, more ? in : nullptr, more ? size_t (mBlockLength - mBlockUsed) : 0,
                                             &used, out, size_t (frames - done), &made))
            throw std::runtime_error (std::string ("resampling failed: ") + error);

        mBlockUsed += int (used);
        done += int (made);

        // All given out: the last fraction of a frame is silence.
        if (! more && made == 0)
        {
            for (int channel = 0; channel < numChannels; ++channel)
                std::fill (channels[channel] + done, channels[channel] + frames, 0.0f);
            done = frames;
        }
    }

    mFramesRead += done;
    return done;
}

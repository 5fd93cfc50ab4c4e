#include "ReadAheadSource.h"

#include <algorithm>

namespace
{
constexpr int blockFrames = 8192;
} // namespace

ReadAheadSource::ReadAheadSource (AudioSource& input)
    : mInput (input),
      mBlocks { { juce::AudioBuffer<float> (input.NumChannels(), blockFrames) },
                { juce::AudioBuffer<float> (input.NumChannels(), blockFrames) } },
      mThread ([this] { ReadAhead(); })
{
}

ReadAheadSource::~ReadAheadSource()
{
    {
        const std::lock_guard<std::mutex> lock (mMutex);
        mStopping = true;
    }
    mChanged.notify_all();
    mThread.join();
}

// Fills the blocks in turn, each once Read has taken all of it, until the
// input ends, fails, or this is let go of.
void ReadAheadSource::ReadAhead()
{
    for (int next = 0;; next ^= 1)
    {
        auto& block = mBlocks[next];
        {
            std::unique_lock<std::mutex> lock (mMutex);
            mChanged.wait (lock, [&] { return mStopping || ! block.filled; });
            if (mStopping)
                return;
        }

        // Neither Read nor anything else touches a block that is not filled.
        std::exception_ptr error;
        try
        {
            block.length = mInput.Read (block.samples.getArrayOfWritePointers(), blockFrames);
        }
        catch (...)
        {
            block.length = 0;
            error = std::current_exception();
        }

        {
            const std::lock_guard<std::mutex> lock (mMutex);
            block.filled = true;
            mError = error;
        }
        mChanged.notify_all();
        if (block.length == 0)
            return;
    }
}

int ReadAheadSource::Read (float* const* channels, int frames)
{
    int done = 0;
    while (done < frames && ! mEnded)
    {
        if (! mHolding || mUsed == mBlocks[mReading].length)
        {
            std::unique_lock<std::mutex> lock (mMutex);
            // The block used up goes back to the thread; the next is waited for.
            if (mHolding)
            {
                mBlocks[mReading].filled = false;
                mReading ^= 1;
                mChanged.notify_all();
            }
            mChanged.wait (lock, [this] { return mBlocks[mReading].filled; });
            mHolding = true;
            mUsed = 0;
            if (mBlocks[mReading].length == 0)
            {
                mEnded = true;
                if (mError != nullptr)
                    std::rethrow_exception (mError);
                break;
            }
        }

        const auto& block = mBlocks[mReading];
        const int count = std::min (frames - done, block.length - mUsed);
        for (int channel = 0; channel < NumChannels(); ++channel)
            std::copy_n (block.samples.getReadPointer (channel) + mUsed, count, channels[channel] + done);
        mUsed += count;
        done += count;
    }
    return done;
}

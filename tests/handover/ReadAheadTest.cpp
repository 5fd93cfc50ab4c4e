// A source read ahead on a thread of its own: the frames the input gives,
// in order, whatever the size of the blocks read, and the input's failure
// passed on where it happened.

#include "ClipSource.h"
#include "ReadAheadSource.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
// Stereo frames numbered 0, 1, 2... on the left and negated on the right.
juce::AudioBuffer<float> Numbered (int length)
{
    juce::AudioBuffer<float> samples (2, length);
    for (int i = 0; i < length; ++i)
    {
        samples.setSample (0, i, float (i));
        samples.setSample (1, i, -float (i));
    }
    return samples;
}

// Fails once `frames` have been read.
class FailingSource : public ClipSource
{
public:
    explicit FailingSource (int frames) : ClipSource (Numbered (frames * 2), 48000.0), mFrames (frames) {}

    int Read (float* const* channels, int frames) override
    {
        if (mGiven >= mFrames)
            throw std::runtime_error ("the disk is gone");
        const int read = ClipSource::Read (channels, std::min (frames, mFrames - mGiven));
        mGiven += read;
        return read;
    }

private:
    const int mFrames;
    int mGiven = 0;
};
} // namespace

TEST (ReadAheadSource, GivesEveryFrameOfTheInputInOrderAtAnyBlockSize)
{
    constexpr int length = 50000;
    for (const int block : { 1, 7, 512, 8192, 10000, 65536 })
    {
        ClipSource input (Numbered (length), 48000.0);
        ReadAheadSource ahead (input);
        EXPECT_EQ (ahead.LengthInFrames(), length);

        juce::AudioBuffer<float> read (2, block);
        int64_t frames = 0;
        bool inOrder = true;
        while (const int got = ahead.Read (read.getArrayOfWritePointers(), block))
        {
            EXPECT_TRUE (got == block || frames + got == length) << "block " << block << ": a short read before the end";
            for (int i = 0; i < got; ++i)
                inOrder = inOrder && read.getSample (0, i) == float (frames + i) && read.getSample (1, i) == -float (frames + i);
            frames += got;
        }
        EXPECT_EQ (frames, length) << "block " << block;
        EXPECT_TRUE (inOrder) << "block " << block << ": frames out of order";
        EXPECT_EQ (ahead.Read (read.getArrayOfWritePointers(), block), 0) << "block " << block << ": read past the end";
    }
}

TEST (ReadAheadSource, PassesOnTheInputsFailureAfterTheFramesBeforeIt)
{
    FailingSource input (20000);
    ReadAheadSource ahead (input);
    juce::AudioBuffer<float> read (2, 1000);
    int frames = 0;
    EXPECT_THROW (
        {
            while (true)
                frames += ahead.Read (read.getArrayOfWritePointers(), 1000);
        },
        std::runtime_error);
    EXPECT_EQ (frames, 20000);
}

TEST (ReadAheadSource, LetsGoOfAnInputReadOnlyInPart)
{
    ClipSource input (Numbered (1 << 20), 48000.0);
    ReadAheadSource ahead (input);
    juce::AudioBuffer<float> read (2, 10);
    EXPECT_EQ (ahead.Read (read.getArrayOfWritePointers(), 10), 10);
    // Its thread is stopped and joined as it goes: nothing hangs.
}

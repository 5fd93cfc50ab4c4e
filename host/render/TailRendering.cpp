#include "TailRendering.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace
{
// Counts the samples of the tail that stayed quiet in a row, once the
// plug-in has had the time to answer the input.
class QuietRun
{
public:
    explicit QuietRun (double sampleRate)
        : mNeeded (std::lround (quietSeconds * sampleRate)),
          mUncounted (std::lround (answerSeconds * sampleRate)),
          mQuietGain (float (std::pow (10.0, quietDecibels / 20.0)))
    {
    }

    // The samples of the block up to and including the one that made the
    // run long enough, or that is not a finite number: the render has failed
    // then, and no later sample can mend it. -1 while neither happened.
    int Take (const juce::AudioBuffer<float>& samples, int length)
    {
        for (int i = 0; i < length; ++i, ++mTaken)
        {
            bool quiet = mTaken >= mUncounted;
            for (int channel = 0; channel < samples.getNumChannels(); ++channel)
            {
                const float sample = samples.getSample (channel, i);
                mBroken = mBroken || ! std::isfinite (sample);
                quiet = quiet && std::abs (sample) < mQuietGain;
            }

            mRun = quiet ? mRun + 1 : 0;
            if (Enough())
                return i + 1;
        }
        return -1;
    }

    bool Enough() const { return mRun >= mNeeded || mBroken; }

private:
    const long mNeeded, mUncounted;
    const float mQuietGain;
    long mTaken = 0, mRun = 0;
    bool mBroken = false;
};
} // namespace

RenderedAudio RenderWithTail (const ProcessBlock& process, AudioSource& input, const WriteBlock& write, int blockSize,
                              std::optional<double> fixedTail, double longestTail)
{
    const int channels = input.NumChannels();
    const double sampleRate = input.SampleRate();
    juce::AudioBuffer<float> in (channels, blockSize), out (channels, blockSize);
    RenderedAudio rendered;

    while (const int length = input.Read (in.getArrayOfWritePointers(), blockSize))
    {
        process (in.getArrayOfReadPointers(), out.getArrayOfWritePointers(), length);
        write (out.getArrayOfReadPointers(), length);
        rendered.inputLength += length;
    }

    // The tail: blocks of silence, each handed on as far as the tail goes.
    in.clear();
    const int64_t longest = std::llround ((fixedTail ? *fixedTail : longestTail) * sampleRate);
    QuietRun quiet (sampleRate);
    int64_t& tail = rendered.tailLength;

    while (tail < longest && ! quiet.Enough())
    {
        const int length = int (std::min<int64_t> (blockSize, longest - tail));
        process (in.getArrayOfReadPointers(), out.getArrayOfWritePointers(), length);

        const int quietAfter = fixedTail ? -1 : quiet.Take (out, length);
        const int kept = quietAfter < 0 ? length : quietAfter;
        write (out.getArrayOfReadPointers(), kept);
        tail += kept;
    }

    rendered.tailCut = ! fixedTail && ! quiet.Enough();
    return rendered;
}

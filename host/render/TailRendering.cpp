#include "TailRendering.h"

#include <cmath>

namespace
{
// Counts the samples after the input that stayed quiet in a row.
class QuietRun
{
public:
    QuietRun (double sampleRate)
        : mNeeded (int (std::lround (quietSeconds * sampleRate))),
          mQuietGain (float (std::pow (10.0, quietDecibels / 20.0)))
    {
    }

    // The samples of the block up to and including the one that made the
    // run long enough, or that is not a finite number: the render has failed
    // then, and no later sample can mend it. -1 while neither happened.
    int Take (const juce::AudioBuffer<float>& samples, int start, int length)
    {
        for (int i = 0; i < length; ++i)
        {
            bool quiet = true;
            for (int channel = 0; channel < samples.getNumChannels(); ++channel)
            {
                const float sample = samples.getSample (channel, start + i);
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
    bool Broken() const { return mBroken; }

private:
    const int mNeeded;
    const float mQuietGain;
    int mRun = 0;
    bool mBroken = false;
};

void Process (const ProcessBlock& process, const juce::AudioBuffer<float>& input, int inputStart,
              juce::AudioBuffer<float>& output, int outputStart, int length)
{
    const float* in[2] = {};
    float* out[2] = {};
    for (int channel = 0; channel < input.getNumChannels(); ++channel)
    {
        in[channel] = input.getReadPointer (channel, inputStart);
        out[channel] = output.getWritePointer (channel, outputStart);
    }
    process (in, out, length);
}
} // namespace

RenderedAudio RenderWithTail (const ProcessBlock& process, const juce::AudioBuffer<float>& input, double sampleRate,
                              int blockSize, std::optional<double> fixedTail, double longestTail)
{
    const int channels = input.getNumChannels();
    const int inputLength = input.getNumSamples();
    const int longest = int (std::lround ((fixedTail ? *fixedTail : longestTail) * sampleRate));

    RenderedAudio rendered;
    auto& output = rendered.samples;
    output.setSize (channels, inputLength + (fixedTail ? longest : std::min (longest, int (sampleRate))));

    for (int start = 0; start < inputLength; start += blockSize)
        Process (process, input, start, output, start, std::min (blockSize, inputLength - start));

    // The tail: blocks of silence, into an output that grows as needed.
    juce::AudioBuffer<float> silence (channels, blockSize);
    silence.clear();
    QuietRun quiet (sampleRate);
    int& tail = rendered.tailLength;

    while (tail < longest && ! quiet.Enough())
    {
        const int length = std::min (blockSize, longest - tail);
        if (inputLength + tail + length > output.getNumSamples())
            output.setSize (channels, inputLength + std::min (longest, 2 * (tail + length)), true, false, true);

        Process (process, silence, 0, output, inputLength + tail, length);

        const int quietAfter = fixedTail ? -1 : quiet.Take (output, inputLength + tail, length);
        tail += quietAfter < 0 ? length : quietAfter;
    }

    rendered.tailCut = ! fixedTail && ! quiet.Enough();
    output.setSize (channels, inputLength + tail, true, false, true);
    return rendered;
}

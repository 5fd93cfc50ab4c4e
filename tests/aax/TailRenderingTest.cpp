// The tail after the input: fixed, or until the output has died away,
// rendered through a stand-in whose output is known sample by sample.

#include "TailRendering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
constexpr double rate = 48000.0;
constexpr int inputLength = 1000, blockSize = 128;
constexpr int quietLength = 4800; // 100 ms
constexpr double longest = 0.5;

// A stand-in that plays `second` on the second channel, by the index of
// the sample from the start, and keeps the first silent.
RenderedAudio RenderTail (const std::function<float (int)>& second, std::optional<double> fixedTail = {})
{
    int played = 0;
    std::vector<int> blocks;
    const auto process = [&] (const float* const*, float* const* out, int length)
    {
        for (int i = 0; i < length; ++i)
        {
            out[0][i] = 0.0f;
            out[1][i] = second (played + i);
        }
        played += length;
        blocks.push_back (length);
    };

    juce::AudioBuffer<float> input (2, inputLength);
    input.clear();
    auto rendered = RenderWithTail (process, input, rate, blockSize, fixedTail, longest);

    for (const int length : blocks)
        EXPECT_TRUE (length > 0 && length <= blockSize) << "a block of " << length << " samples";
    EXPECT_EQ (rendered.samples.getNumSamples(), inputLength + rendered.tailLength);
    return rendered;
}

// The first sample after the input from which a decay of 0.5 by 0.999 per
// sample stays below -90 dBFS.
int FirstQuietOfDecay()
{
    const float quiet = float (std::pow (10.0, -90.0 / 20.0));
    int n = 0;
    while (0.5f * std::pow (0.999f, float (n)) >= quiet)
        ++n;
    return n;
}
} // namespace

TEST (TailRendering, EndsOnceTheOutputHasStayedBelowMinus90dBFor100ms)
{
    struct Case
    {
        const char* what;
        std::function<float (int)> second;
        int tail;
    };
    const Case cases[] = {
        { "already silent", [] (int) { return 0.0f; }, quietLength },
        { "loud in the input only", [] (int i) { return i < inputLength ? 1.0f : 0.0f; }, quietLength },
        { "decaying", [] (int i) { return i < inputLength ? 0.5f : 0.5f * std::pow (0.999f, float (i - inputLength)); },
          FirstQuietOfDecay() + quietLength },
        { "a negative click 70 ms into the quiet", [] (int i) { return i == inputLength + 3360 ? -0.5f : 0.0f; },
          3361 + quietLength },
        { "not a number, which ends it at once",
          [] (int i) { return i == inputLength + 10 ? std::numeric_limits<float>::quiet_NaN() : 1.0f; }, 11 },
        { "just at -90 dBFS, which is not below",
          [] (int i) { return i < inputLength + 100 ? float (std::pow (10.0, -90.0 / 20.0)) : 0.0f; },
          100 + quietLength },
    };

    for (const auto& c : cases)
    {
        const auto rendered = RenderTail (c.second);
        EXPECT_EQ (rendered.tailLength, c.tail) << c.what;
        EXPECT_FALSE (rendered.tailCut) << c.what;
        EXPECT_EQ (rendered.samples.getSample (1, inputLength), c.second (inputLength)) << c.what;
        EXPECT_EQ (std::isnan (rendered.samples.getSample (1, inputLength + 10)), std::isnan (c.second (inputLength + 10)))
            << c.what;
    }
}

TEST (TailRendering, StopsAtTheLongestAndSaysSo)
{
    const auto ringing = [] (int i) { return 0.1f * float (std::sin (i * 0.01)); };

    const auto automatic = RenderTail (ringing);
    EXPECT_EQ (automatic.tailLength, int (longest * rate));
    EXPECT_TRUE (automatic.tailCut);

    const auto fixed = RenderTail (ringing, 0.01);
    EXPECT_EQ (fixed.tailLength, 480);
    EXPECT_FALSE (fixed.tailCut) << "a fixed tail is never cut";
    EXPECT_EQ (RenderTail ([] (int) { return 0.0f; }, 0.0).tailLength, 0);
}

// An input at another rate than the session's, resampled: every sound keeps
// its place in time, from the first sample to the last.

#include "WavFiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The index of the loudest sample in [start, end).
int LoudestIn (const juce::AudioBuffer<float>& samples, int start, int end)
{
    int loudest = start;
    for (int i = start; i < end; ++i)
        if (std::abs (samples.getSample (0, i)) > std::abs (samples.getSample (0, loudest)))
            loudest = i;
    return loudest;
}
} // namespace

TEST (Resampled, KeepsEveryClickWhereItWasFromTheFirstSampleToTheLast)
{
    constexpr int length = 2000;
    const int clicks[] = { 10, length / 2, length - 5 };

    for (const auto& [from, to] : { std::pair (44100.0, 48000.0), std::pair (48000.0, 44100.0), std::pair (48000.0, 96000.0) })
    {
        AudioClip clip;
        clip.sampleRate = from;
        clip.samples.setSize (1, length);
        clip.samples.clear();
        for (const int click : clicks)
            clip.samples.setSample (0, click, 1.0f);

        const auto resampled = Resampled (clip, to);
        ASSERT_EQ (resampled.samples.getNumSamples(), int (std::ceil (length * to / from)));

        for (const int click : clicks)
        {
            const int expected = int (std::lround (click * to / from));
            const int found = LoudestIn (resampled.samples, std::max (0, expected - 40),
                                         std::min (resampled.samples.getNumSamples(), expected + 40));
            EXPECT_NEAR (found, expected, 1) << "the click at " << click << " of " << from << " Hz, at " << to << " Hz";
            EXPECT_GT (std::abs (resampled.samples.getSample (0, found)), 0.4f)
                << "the click at " << click << " of " << from << " Hz is missing at " << to << " Hz";
        }
    }
}

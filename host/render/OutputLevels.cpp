/*
 * Gathers the output's levels across blocks as they come. Take folds each block into a running
 * peak, a sum of squares and a count of samples. It also counts the samples that are not finite
 * and keeps the earliest of them by frame, then by channel. Rms and NonFiniteSamples read those
 * totals back, and Decibels and Seconds format them for the summary.
 */
#include "OutputLevels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void OutputLevels::Take (const float* const* channels, int numChannels, int frames)
{
    for (int channel = 0; channel < numChannels; ++channel)
    {
        for (int i = 0; i < frames; ++i)
        {
            const float sample = channels[channel][i];
            // A sample that is not finite is counted but kept out of the peak and the sum, so both
            // stay finite numbers.
            if (! std::isfinite (sample))
            {
                const int64_t frame = mFrames + i;
                // The loop runs one channel after another, so a later channel can reach an earlier
                // frame. With NaN at channel 0, frame 3 and then at channel 1, frame 1, the first
                // is frame 1 on channel 1.
                if (mNonFinite++ == 0 || frame < mFirstNonFiniteFrame
                    || (frame == mFirstNonFiniteFrame && channel < mFirstNonFiniteChannel))
                {
                    mFirstNonFiniteFrame = frame;
                    mFirstNonFiniteChannel = channel;
                }
                continue;
            }

            mPeak = std::max (mPeak, std::abs (sample));
            mSumOfSquares += double (sample) * sample;
        }
    }

    mSamples += int64_t (numChannels) * frames;
    mFrames += frames;
}

float OutputLevels::Rms() const
{
    // Samples that are not finite count in the divisor but add nothing to the sum, so they weigh
    // as silence. With no samples the result is 0.
    return mSamples > 0 ? float (std::sqrt (mSumOfSquares / double (mSamples))) : 0.0f;
}

std::string OutputLevels::NonFiniteSamples (double sampleRate) const
{
    if (mNonFinite == 0)
        return {};

    return "the output holds " + std::to_string (mNonFinite)
           + (mNonFinite == 1 ? " sample that is not a finite number" : " samples that are not finite numbers")
           + " (NaN or infinity), the first at sample " + std::to_string (mFirstNonFiniteFrame) + " ("
           + Seconds (double (mFirstNonFiniteFrame) / sampleRate) + ") on channel "
           + std::to_string (mFirstNonFiniteChannel + 1);
}

std::string Decibels (float gain)
{
    // A gain of 0.5 gives 20 × log10(0.5), shown as -6.02 dBFS.
    if (gain <= 0.0f)
        return "-inf dBFS (every sample is zero)";

    char text[32];
    std::snprintf (text, sizeof (text), "%.2f dBFS", 20.0 * std::log10 (double (gain)));
    return text;
}

std::string Seconds (double seconds)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%.2f s", seconds);
    return text;
}

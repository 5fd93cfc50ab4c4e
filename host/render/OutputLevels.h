#pragma once

// What the summary tells of the output, gathered block by block as it is
// written: its peak and RMS level, and where it holds samples that are not
// finite numbers, which would carry a fault on to whatever plays the file.

#include <cstdint>
#include <string>

class OutputLevels
{
public:
    void Take (const float* const* channels, int numChannels, int frames);

    float Peak() const { return mPeak; }
    float Rms() const;

    // Empty while every sample is a finite number; else what is wrong and where.
    std::string NonFiniteSamples (double sampleRate) const;

private:
    float mPeak = 0.0f;
    double mSumOfSquares = 0.0;
    int64_t mSamples = 0, mFrames = 0;

    int64_t mNonFinite = 0;
    int64_t mFirstNonFiniteFrame = 0;
    int mFirstNonFiniteChannel = 0;
};

// "-3.01 dBFS", or that every sample is zero.
std::string Decibels (float gain);

// "1.25 s"
std::string Seconds (double seconds);

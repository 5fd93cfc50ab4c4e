// An input at another rate than the session's, resampled as it is read:
// every sound keeps its place in time, from the first sample to the last,
// and the resampling adds no tone of its own above -140 dB.

#include "ClipSource.h"
#include "ResampledSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
// All of a source, read in blocks of an awkward size.
juce::AudioBuffer<float> ReadAll (AudioSource& source)
{
    juce::AudioBuffer<float> samples (source.NumChannels(), int (source.LengthInFrames()));
    constexpr int block = 1000;
    int read = 0;
    while (true)
    {
        float* channels[2] = {};
        for (int channel = 0; channel < source.NumChannels(); ++channel)
            channels[channel] = samples.getWritePointer (channel) + read;
        const int frames = source.Read (channels, std::min (block, samples.getNumSamples() - read));
        if (frames == 0)
            break;
        EXPECT_TRUE (frames == block || read + frames == samples.getNumSamples()) << "a short block before the end";
        read += frames;
    }
    EXPECT_EQ (read, samples.getNumSamples());
    return samples;
}

// The index of the loudest sample in [start, end).
int LoudestIn (const juce::AudioBuffer<float>& samples, int start, int end)
{
    int loudest = start;
    for (int i = start; i < end; ++i)
        if (std::abs (samples.getSample (0, i)) > std::abs (samples.getSample (0, loudest)))
            loudest = i;
    return loudest;
}

// The magnitudes of a power-of-two length of samples, in double precision.
std::vector<double> Spectrum (const float* samples, size_t length)
{
    std::vector<std::complex<double>> bins (samples, samples + length);
    for (size_t i = 1, j = 0; i < length; ++i)
    {
        size_t bit = length >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (bins[i], bins[j]);
    }
    for (size_t size = 2; size <= length; size <<= 1)
    {
        const auto step = std::polar (1.0, -2.0 * M_PI / double (size));
        for (size_t start = 0; start < length; start += size)
        {
            std::complex<double> twiddle = 1.0;
            for (size_t k = 0; k < size / 2; ++k, twiddle *= step)
            {
                const auto odd = twiddle * bins[start + k + size / 2];
                bins[start + k + size / 2] = bins[start + k] - odd;
                bins[start + k] += odd;
            }
        }
    }

    std::vector<double> magnitudes (length / 2);
    for (size_t k = 0; k < magnitudes.size(); ++k)
        magnitudes[k] = std::abs (bins[k]);
    return magnitudes;
}
} // namespace

TEST (ResampledSource, KeepsEveryClickWhereItWasFromTheFirstSampleToTheLast)
{
    constexpr int length = 2000;
    const int clicks[] = { 10, length / 2, length - 5 };

    for (const auto& [from, to] : { std::pair (44100.0, 48000.0), std::pair (48000.0, 44100.0), std::pair (48000.0, 96000.0),
                                    std::pair (8000.0, 192000.0) })
    {
        juce::AudioBuffer<float> samples (2, length);
        samples.clear();
        for (const int click : clicks)
            samples.setSample (0, click, 1.0f);
        ClipSource clip (std::move (samples), from);

        ResampledSource resampling (clip, to);
        EXPECT_EQ (resampling.SampleRate(), to);
        ASSERT_EQ (resampling.LengthInFrames(), int64_t (std::ceil (length * to / from)));
        const auto resampled = ReadAll (resampling);

        for (const int click : clicks)
        {
            const int expected = int (std::lround (click * to / from));
            const int found = LoudestIn (resampled, std::max (0, expected - 40), std::min (resampled.getNumSamples(), expected + 40));
            EXPECT_NEAR (found, expected, 1) << "the click at " << click << " of " << from << " Hz, at " << to << " Hz";
            EXPECT_GT (std::abs (resampled.getSample (0, found)), 0.4f * float (std::min (1.0, to / from)))
                << "the click at " << click << " of " << from << " Hz is missing at " << to << " Hz";
        }
        EXPECT_EQ (resampled.getMagnitude (1, 0, resampled.getNumSamples()), 0.0f) << "the silent channel is not";
    }
}

// A tone that fills whole periods of the window at the new rate lies in
// one bin; anything else in the spectrum the resampling made.
TEST (ResampledSource, AddsNoSpuriousToneAboveMinus140dB)
{
    constexpr double from = 44100.0, to = 48000.0;
    constexpr size_t window = 65536, settle = 4096;
    constexpr int bin = 1311; // about 960 Hz
    const double frequency = bin * to / double (window);

    const int length = int ((window + 2 * settle) * from / to);
    juce::AudioBuffer<float> tone (1, length);
    for (int i = 0; i < length; ++i)
        tone.setSample (0, i, float (0.5 * std::sin (2.0 * M_PI * frequency * i / from)));
    ClipSource clip (std::move (tone), from);

    ResampledSource resampling (clip, to);
    const auto resampled = ReadAll (resampling);
    const auto spectrum = Spectrum (resampled.getReadPointer (0, int (settle)), window);

    double spurious = 0.0;
    size_t worst = 0;
    for (size_t k = 1; k < spectrum.size(); ++k)
        if (k != size_t (bin) && spectrum[k] > spurious)
            spurious = spectrum[worst = k];

    const double belowTone = 20.0 * std::log10 (spurious / spectrum[size_t (bin)]);
    EXPECT_LT (belowTone, -140.0) << "a tone at " << worst * to / double (window) << " Hz";
}

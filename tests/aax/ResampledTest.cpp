// An input at another rate than the session's, resampled as it is read:
// every sound keeps its place in time, from the first sample to the last,
// the resampling adds no tone of its own above -140 dB, the same samples are
// read at any block size in steady memory, and any two rates a WAV header
// and the session may have are resampled without fault.

#include "ClipSource.h"
#include "ResampledSource.h"

#include <gtest/gtest.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

namespace
{
// All of a source, read in blocks of `block` frames (by default an awkward size).
juce::AudioBuffer<float> ReadAll (AudioSource& source, int block = 1000)
{
    juce::AudioBuffer<float> samples (source.NumChannels(), int (source.LengthInFrames()));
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

// Noise up to 0.5, different in each channel.
juce::AudioBuffer<float> Noise (int channels, int length)
{
    juce::AudioBuffer<float> samples (channels, length);
    juce::Random random (3);
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < length; ++i)
            samples.setSample (channel, i, random.nextFloat() - 0.5f);
    return samples;
}

// What the resampler makes of the whole input given at once and ended by its
// own end of input, `length` frames of it, the rest silence.
juce::AudioBuffer<float> ResampledAtOnce (const juce::AudioBuffer<float>& input, double from, double to, int length)
{
    const auto io = soxr_io_spec (SOXR_FLOAT32_S, SOXR_FLOAT32_S);
    const auto quality = soxr_quality_spec (SOXR_VHQ, SOXR_LINEAR_PHASE);
    const auto runtime = soxr_runtime_spec (1);
    juce::AudioBuffer<float> output (input.getNumChannels(), length);
    output.clear();
    float* const* channels = output.getArrayOfWritePointers();
    std::vector<float*> out (channels, channels + output.getNumChannels());
    size_t used = 0, made = 0;
    const auto error = soxr_oneshot (from, to, unsigned (input.getNumChannels()), input.getArrayOfReadPointers(),
                                     size_t (input.getNumSamples()), &used, out.data(), size_t (length), &made, &io,
                                     &quality, &runtime);
    EXPECT_EQ (error, nullptr) << error;
    EXPECT_EQ (used, size_t (input.getNumSamples()));
    EXPECT_GE (made + 1, size_t (length)) << "more than the last fraction of a frame is missing";
    return output;
}

// An input that counts the frames read from it.
class CountedSource : public AudioSource
{
public:
    CountedSource (juce::AudioBuffer<float> samples, double sampleRate) : mClip (std::move (samples), sampleRate) {}

    int NumChannels() const override { return mClip.NumChannels(); }
    double SampleRate() const override { return mClip.SampleRate(); }
    int64_t LengthInFrames() const override { return mClip.LengthInFrames(); }
    int Read (float* const* channels, int frames) override
    {
        const int read = mClip.Read (channels, frames);
        mFramesRead += read;
        return read;
    }

    int64_t FramesRead() const { return mFramesRead; }

private:
    ClipSource mClip;
    int64_t mFramesRead = 0;
};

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

// Whatever the size of the blocks read, the samples are those the resampler
// makes of the whole input at once, its last fraction of a frame silence.
TEST (ResampledSource, ReadsTheSamplesOfTheWholeInputResampledAtOnceAtAnyBlockSize)
{
    for (const auto& [from, to] : { std::pair (44100.0, 48000.0), std::pair (48000.0, 44100.0), std::pair (8000.0, 192000.0),
                                    std::pair (192000.0, 8000.0) })
    {
        const auto input = Noise (2, 5000);
        const int length = int (std::ceil (input.getNumSamples() * to / from));
        const auto expected = ResampledAtOnce (input, from, to, length);

        for (const int block : { 1, 7, 512, 4096 })
        {
            ClipSource clip (input, from);
            ResampledSource resampling (clip, to);
            ASSERT_EQ (resampling.LengthInFrames(), length);
            const auto resampled = ReadAll (resampling, block);
            for (int channel = 0; channel < 2; ++channel)
                EXPECT_EQ (std::memcmp (resampled.getReadPointer (channel), expected.getReadPointer (channel),
                                        sizeof (float) * size_t (length)), 0)
                    << from << " Hz to " << to << " Hz in blocks of " << block << ", channel " << channel;
        }
    }
}

// The input is read no further ahead than the resampler needs, at any block
// size: what it holds stays the same however long the input.
TEST (ResampledSource, ReadsTheInputOnlyAsFarAheadAsTheResamplerNeedsIt)
{
    constexpr int length = 200000, framesRead = 150000, mostAhead = 16384;
    for (const auto& [from, to] : { std::pair (48000.0, 44100.0), std::pair (8000.0, 192000.0) })
        for (const int block : { 1, 512 })
        {
            juce::AudioBuffer<float> silence (1, length);
            silence.clear();
            CountedSource input (std::move (silence), from);
            ResampledSource resampling (input, to);

            float frame[512];
            float* channels[] = { frame };
            double ahead = 0.0;
            for (int read = 0; read < framesRead;)
            {
                read += resampling.Read (channels, block);
                ahead = std::max (ahead, double (input.FramesRead()) - read * from / to);
            }
            EXPECT_LT (ahead, mostAhead) << from << " Hz to " << to << " Hz in blocks of " << block;
        }
}

// Any input rate a WAV header holds, 1 Hz to 2^32 - 1, at any session rate up
// to 384 kHz: a constant input comes out finite, with no sample beyond the
// filter's overshoot, and as the same constant in the middle of the output.
// Where the whole output is too long to read, its first frames are read one
// at a time, as many as the resampler once took input frames before their end.
TEST (ResampledSource, ResamplesEveryRatioWithoutFault)
{
    struct Case { double from, to; int inputFrames, block, framesRead; };
    const Case cases[] = {
        // More than 2^31 frames still to come once all the input is taken.
        { 1.0, 192000.0, 12000, 1, 13000 },
        { 10.0, 192000.0, 120000, 1, 121000 },
        { 1.0, 8000.0, 200, 4096, 0 },
        { 1.0, 384000.0, 100, 4096, 0 },
        { 8000.0, 384000.0, 1600, 4096, 0 },
        { 44100.0, 8000.0, 44100, 4096, 0 },
        { 384000.0, 8000.0, 384000, 4096, 0 },
        { 1.0e8, 44100.0, 1000000, 4096, 0 },
        { 4294967295.0, 384000.0, 1000000, 4096, 0 },
        { 4294967295.0, 8000.0, 100000, 4096, 0 },
    };

    for (const auto& c : cases)
    {
        juce::AudioBuffer<float> constant (1, c.inputFrames);
        juce::FloatVectorOperations::fill (constant.getWritePointer (0), 0.5f, c.inputFrames);
        ClipSource clip (std::move (constant), c.from);
        ResampledSource resampling (clip, c.to);
        const auto length = int64_t (std::ceil (c.inputFrames * c.to / c.from));
        ASSERT_EQ (resampling.LengthInFrames(), length) << c.from << " Hz to " << c.to << " Hz";

        const int64_t wanted = c.framesRead > 0 ? c.framesRead : length;
        const int64_t middle = length / 2;
        std::vector<float> block (size_t (c.block));
        float* channels[] = { block.data() };
        float peak = 0.0f, settled = 0.0f;
        int64_t read = 0;
        while (read < wanted)
        {
            const int frames = resampling.Read (channels, int (std::min<int64_t> (c.block, wanted - read)));
            ASSERT_GT (frames, 0) << c.from << " Hz to " << c.to << " Hz: the output ended at " << read;
            for (int i = 0; i < frames; ++i, ++read)
            {
                ASSERT_TRUE (std::isfinite (block[size_t (i)])) << c.from << " Hz to " << c.to << " Hz, at " << read;
                peak = std::max (peak, std::abs (block[size_t (i)]));
                if (read == middle)
                    settled = block[size_t (i)];
            }
        }
        if (c.framesRead == 0)
        {
            EXPECT_EQ (resampling.Read (channels, c.block), 0)
                << c.from << " Hz to " << c.to << " Hz: more than its length";
        }

        EXPECT_LT (peak, 0.65f) << c.from << " Hz to " << c.to << " Hz";
        if (c.framesRead == 0 && length > 1)
        {
            EXPECT_NEAR (settled, 0.5f, 1.0e-3f) << c.from << " Hz to " << c.to << " Hz";
        }
    }
}

/*
 * Reads a mono or stereo WAV file as an AudioSource. The constructor opens the file, reads its
 * header with WavHeader, moves to the audio and throws a runtime_error naming the path for any
 * file that cannot be rendered. Read then decodes the frames in order into float channels, reusing
 * one byte buffer that only grows. Floating-point samples beyond full scale or not numbers are set
 * to zero and counted in mSilenced.
 */
#include "WavFiles.h"

#include "CommandLineFiles.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace
{
// Frames of interleaved little-endian samples in one format, into the channels.
template <typename SampleFormat>
void Decode (const char* bytes, float* const* channels, int numChannels, int frames)
{
    using Source = juce::AudioData::Pointer<SampleFormat, juce::AudioData::LittleEndian, juce::AudioData::Interleaved,
                                            juce::AudioData::Const>;
    using Destination = juce::AudioData::Pointer<juce::AudioData::Float32, juce::AudioData::NativeEndian,
                                                 juce::AudioData::NonInterleaved, juce::AudioData::NonConst>;

    // A channel's first sample lies at its offset within the frame, and each next one a frame
    // further on: in 16-bit stereo the right channel starts at byte 2 and steps 2 samples at a
    // time.
    for (int channel = 0; channel < numChannels; ++channel)
        Destination (channels[channel]).convertSamples (Source (bytes + channel * SampleFormat::bytesPerSample, numChannels),
                                                        frames);
}

// Silences what no audio holds; answers how many samples that was.
int Silence (float* samples, int count)
{
    int silenced = 0;
    for (int i = 0; i < count; ++i)
    {
        // Every comparison with NaN is false, so the negated test also catches it; infinities
        // exceed largestSample.
        if (! (std::abs (samples[i]) <= WavFileSource::largestSample)) // NaN too
        {
            samples[i] = 0.0f;
            ++silenced;
        }
    }
    return silenced;
}
} // namespace

WavFileSource::WavFileSource (const std::string& path)
    : mPath (path)
{
    const auto file = RegularFileAt (path);
    mStream = file.createInputStream();
    if (mStream == nullptr)
        throw std::runtime_error (path + ": cannot be opened");

    mHeader = WavHeader::Read (*mStream, path);
    if (mHeader.channels < 1 || mHeader.channels > 2)
        throw std::runtime_error (path + ": has " + std::to_string (mHeader.channels)
                                  + " channels; only mono and stereo can be rendered");
    // Reports both a file with no data and one whose header claims frames that its data is too
    // short to hold.
    if (mHeader.framesPresent <= 0)
        throw std::runtime_error (path + ": holds no audio"
                                  + (mHeader.framesClaimed > 0 ? ": its header claims " + std::to_string (mHeader.framesClaimed)
                                                                     + " frames, but its data ends before the first"
                                                               : std::string()));
    // Leaves the stream at the first frame, where Read starts.
    if (! mStream->setPosition (mHeader.dataStart))
        throw std::runtime_error (path + ": its audio cannot be read");
}

int WavFileSource::Read (float* const* channels, int frames)
{
    // Reading is clamped to the frames left, so at the end it answers 0.
    frames = int (std::min<int64_t> (frames, mHeader.framesPresent - mFramesRead));
    if (frames <= 0)
        return 0;

    // The buffer grows to the largest request so far and is kept for later reads.
    if (frames > mBytesFrames)
    {
        mBytes.malloc (size_t (frames) * size_t (mHeader.bytesPerFrame));
        mBytesFrames = frames;
    }

    // The file was measured when it was opened; it may have been cut since.
    const int size = frames * mHeader.bytesPerFrame;
    // A short read, such as from a file cut since it was opened, throws rather than giving partial
    // frames.
    if (mStream->read (mBytes, size) != size)
        throw std::runtime_error (mPath + ": its audio cannot be read");

    const int numChannels = mHeader.channels;
    // Floating point maps to case 0 so that one switch picks the format; any depth besides 8, 16
    // and 24 bits decodes as 32-bit integers.
    switch (mHeader.floatingPoint ? 0 : mHeader.bitsPerSample)
    {
        case 0:  Decode<juce::AudioData::Float32> (mBytes, channels, numChannels, frames); break;
        case 8:  Decode<juce::AudioData::UInt8> (mBytes, channels, numChannels, frames); break;
        case 16: Decode<juce::AudioData::Int16> (mBytes, channels, numChannels, frames); break;
        case 24: Decode<juce::AudioData::Int24> (mBytes, channels, numChannels, frames); break;
        default: Decode<juce::AudioData::Int32> (mBytes, channels, numChannels, frames); break;
    }

    // Whole numbers decode within full scale.
    if (mHeader.floatingPoint)
        for (int channel = 0; channel < numChannels; ++channel)
            mSilenced += Silence (channels[channel], frames);

    mFramesRead += frames;
    return frames;
}

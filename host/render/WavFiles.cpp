#include "WavFiles.h"

#include "WavHeader.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <sys/stat.h>

namespace
{
// Frames of interleaved little-endian samples in one format, into the clip's channels.
template <typename SampleFormat>
void Decode (const char* bytes, juce::AudioBuffer<float>& samples, int startFrame, int frames)
{
    using Source = juce::AudioData::Pointer<SampleFormat, juce::AudioData::LittleEndian, juce::AudioData::Interleaved,
                                            juce::AudioData::Const>;
    using Destination = juce::AudioData::Pointer<juce::AudioData::Float32, juce::AudioData::NativeEndian,
                                                 juce::AudioData::NonInterleaved, juce::AudioData::NonConst>;

    const int channels = samples.getNumChannels();
    for (int channel = 0; channel < channels; ++channel)
        Destination (samples.getWritePointer (channel, startFrame))
            .convertSamples (Source (bytes + channel * SampleFormat::bytesPerSample, channels), frames);
}

void ReadFrames (juce::InputStream& stream, const WavHeader& header, juce::AudioBuffer<float>& samples,
                 const std::string& path)
{
    constexpr int framesPerBlock = 4096;
    juce::HeapBlock<char> bytes (size_t (framesPerBlock) * size_t (header.bytesPerFrame));
    if (! stream.setPosition (header.dataStart))
        throw std::runtime_error (path + ": its audio cannot be read");

    for (int start = 0; start < samples.getNumSamples(); start += framesPerBlock)
    {
        const int frames = std::min (framesPerBlock, samples.getNumSamples() - start);
        if (stream.read (bytes, frames * header.bytesPerFrame) != frames * header.bytesPerFrame)
            throw std::runtime_error (path + ": its audio cannot be read");

        switch (header.floatingPoint ? 0 : header.bitsPerSample)
        {
            case 0:  Decode<juce::AudioData::Float32> (bytes, samples, start, frames); break;
            case 8:  Decode<juce::AudioData::UInt8> (bytes, samples, start, frames); break;
            case 16: Decode<juce::AudioData::Int16> (bytes, samples, start, frames); break;
            case 24: Decode<juce::AudioData::Int24> (bytes, samples, start, frames); break;
            default: Decode<juce::AudioData::Int32> (bytes, samples, start, frames); break;
        }
    }
}
} // namespace

juce::File FileAt (const std::string& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (path.c_str()));
}

juce::File RegularFileAt (const std::string& path)
{
    auto file = FileAt (path);
    struct stat info {};
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        throw std::runtime_error (path + ": no such file");
    // Opening a pipe would wait for a writer, and a device has no end.
    if (! S_ISREG (info.st_mode))
        throw std::runtime_error (path + (S_ISDIR (info.st_mode) ? ": is a folder" : ": is not a regular file"));
    return file;
}

AudioClip ReadWavFile (const std::string& path, int64_t& framesClaimed)
{
    const auto file = RegularFileAt (path);

    const auto stream = file.createInputStream();
    if (stream == nullptr)
        throw std::runtime_error (path + ": cannot be opened");

    const auto header = WavHeader::Read (*stream, path);
    if (header.channels < 1 || header.channels > 2)
        throw std::runtime_error (path + ": has " + std::to_string (header.channels)
                                  + " channels; only mono and stereo can be rendered");
    if (header.framesPresent <= 0)
        throw std::runtime_error (path + ": holds no audio"
                                  + (header.framesClaimed > 0 ? ": its header claims " + std::to_string (header.framesClaimed)
                                                                    + " frames, but its data ends before the first"
                                                              : std::string()));
    if (header.framesPresent > AudioClip::longest)
        throw std::runtime_error (path + ": is too long (" + std::to_string (header.framesPresent) + " frames; at most "
                                  + std::to_string (AudioClip::longest) + " can be rendered)");

    AudioClip clip;
    clip.sampleRate = header.sampleRate;
    clip.samples.setSize (header.channels, int (header.framesPresent));
    ReadFrames (*stream, header, clip.samples, path);
    framesClaimed = header.framesClaimed;
    return clip;
}

AudioClip Resampled (const AudioClip& clip, double sampleRate)
{
    if (clip.sampleRate == sampleRate)
        return clip;

    const double ratio = clip.sampleRate / sampleRate;
    const int inputLength = clip.samples.getNumSamples();
    const int outputLength = int (std::ceil (inputLength / ratio));

    // The interpolator reads a little ahead; it reads silence past the end.
    juce::AudioBuffer<float> padded (clip.samples.getNumChannels(), inputLength + int (std::ceil (ratio)) * 64 + 64);
    padded.clear();

    AudioClip result;
    result.sampleRate = sampleRate;
    result.samples.setSize (clip.samples.getNumChannels(), outputLength);

    for (int channel = 0; channel < clip.samples.getNumChannels(); ++channel)
    {
        padded.copyFrom (channel, 0, clip.samples, channel, 0, inputLength);
        juce::WindowedSincInterpolator interpolator;
        interpolator.process (ratio, padded.getReadPointer (channel), result.samples.getWritePointer (channel), outputLength);
    }

    return result;
}

#include "WavFiles.h"

#include "CommandLineFiles.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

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

AudioClip ReadWavFile (const std::string& path, WavHeader& headerRead)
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
    headerRead = header;
    return clip;
}

AudioClip Resampled (const AudioClip& clip, double sampleRate)
{
    if (clip.sampleRate == sampleRate)
        return clip;

    const double ratio = clip.sampleRate / sampleRate;
    const int inputLength = clip.samples.getNumSamples();
    const int outputLength = int (std::ceil (inputLength / ratio));

    // The interpolator answers for the input some samples back: it is fed
    // that many first, so that each sound keeps its place and the last ones
    // are not cut off. It reads silence past the end.
    const int latency = int (std::ceil (juce::WindowedSincInterpolator::getBaseLatency()));
    juce::AudioBuffer<float> padded (clip.samples.getNumChannels(), inputLength + latency + int (std::ceil (ratio)) + 2);
    padded.clear();
    juce::HeapBlock<float> discarded (latency);

    AudioClip result;
    result.sampleRate = sampleRate;
    result.samples.setSize (clip.samples.getNumChannels(), outputLength);

    for (int channel = 0; channel < clip.samples.getNumChannels(); ++channel)
    {
        padded.copyFrom (channel, 0, clip.samples, channel, 0, inputLength);
        juce::WindowedSincInterpolator interpolator;
        const int fed = interpolator.process (1.0, padded.getReadPointer (channel), discarded, latency);
        interpolator.process (ratio, padded.getReadPointer (channel, fed), result.samples.getWritePointer (channel), outputLength);
    }

    return result;
}

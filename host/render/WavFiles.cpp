#include "WavFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <limits>
#include <memory>
#include <stdexcept>

namespace
{
juce::File FileAt (const std::string& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (path.c_str()));
}
} // namespace

AudioClip ReadWavFile (const std::string& path)
{
    const auto file = FileAt (path);
    if (! file.existsAsFile())
        throw std::runtime_error (path + ": no such file");

    auto stream = file.createInputStream();
    if (stream == nullptr)
        throw std::runtime_error (path + ": cannot be opened");

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));
    if (reader == nullptr)
        throw std::runtime_error (path + ": not a readable WAV file");

    if (reader->numChannels < 1 || reader->numChannels > 2)
        throw std::runtime_error (path + ": has " + std::to_string (reader->numChannels)
                                  + " channels; only mono and stereo can be rendered");
    if (reader->lengthInSamples <= 0)
        throw std::runtime_error (path + ": holds no audio");
    if (reader->lengthInSamples > std::numeric_limits<int>::max() / 2)
        throw std::runtime_error (path + ": is too long");
    if (! (reader->sampleRate > 0.0))
        throw std::runtime_error (path + ": gives no sample rate");

    AudioClip clip;
    clip.sampleRate = reader->sampleRate;
    clip.samples.setSize (int (reader->numChannels), int (reader->lengthInSamples));
    if (! reader->read (&clip.samples, 0, int (reader->lengthInSamples), 0, true, true))
        throw std::runtime_error (path + ": its audio cannot be read");

    return clip;
}

void WriteWavFile (const std::string& path, const AudioClip& clip)
{
    const auto file = FileAt (path);
    if (file.isDirectory())
        throw std::runtime_error (path + ": is a folder");

    // Written beside the target and moved over it, so that a failure leaves no half file.
    const juce::TemporaryFile temporary (file);
    std::unique_ptr<juce::OutputStream> stream (temporary.getFile().createOutputStream());
    if (stream == nullptr)
        throw std::runtime_error (path + ": cannot be written");

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), clip.sampleRate, unsigned (clip.samples.getNumChannels()), 32, {}, 0));
    if (writer == nullptr)
        throw std::runtime_error (path + ": no WAV writer for this format");
    stream.release(); // the writer owns it now

    const bool written = writer->writeFromAudioSampleBuffer (clip.samples, 0, clip.samples.getNumSamples());
    writer.reset();
    if (! written || ! temporary.overwriteTargetFileWithTemporary())
        throw std::runtime_error (path + ": cannot be written");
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

// aax_render: the product's main job. Loads a plug-in module into the host
// stand-in, creates an instance for the input's channel layout, sets its
// parameters, renders the input (or a built-in test signal) followed by a
// tail of silence, and writes the result to a WAV file.

#include "HostEffectInstance.h"
#include "HostSession.h"
#include "ParameterSettings.h"
#include "RenderOptions.h"
#include "TestSignal.h"
#include "WavFiles.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace
{
enum ExitCode
{
    rendered = 0,
    renderFailed = 1,
    badInput = 2
};

std::string Decibels (float gain)
{
    if (gain <= 0.0f)
        return "-inf dBFS";

    char text[32];
    std::snprintf (text, sizeof (text), "%.2f dBFS", 20.0 * std::log10 (double (gain)));
    return text;
}

float RmsOf (const juce::AudioBuffer<float>& samples)
{
    double sum = 0.0;
    for (int channel = 0; channel < samples.getNumChannels(); ++channel)
        for (int i = 0; i < samples.getNumSamples(); ++i)
            sum += double (samples.getSample (channel, i)) * samples.getSample (channel, i);

    const auto count = double (samples.getNumChannels()) * samples.getNumSamples();
    return count > 0 ? float (std::sqrt (sum / count)) : 0.0f;
}

std::string Seconds (double seconds)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%.2f s", seconds);
    return text;
}

// The source and the input it names in the report.
AudioClip LoadSource (const RenderOptions& options, std::string& description)
{
    if (! options.inputPath)
    {
        description = "the built-in test signal (percussive hits and a chord)";
        return TestSignal (options.sampleRate.value_or (48000.0));
    }

    auto clip = ReadWavFile (*options.inputPath);
    description = *options.inputPath;

    const double rate = options.sampleRate.value_or (clip.sampleRate);
    if (rate < RenderOptions::lowestRate || rate > RenderOptions::highestRate)
        throw std::runtime_error (*options.inputPath + ": its sample rate of " + std::to_string (int (clip.sampleRate))
                                  + " Hz is outside what the plug-in renders; give --rate");

    if (rate != clip.sampleRate)
    {
        description += " (resampled from " + std::to_string (int (clip.sampleRate)) + " Hz)";
        clip = Resampled (clip, rate);
    }
    return clip;
}

// The source followed by the tail, through the instance in blocks, as a host plays it.
juce::AudioBuffer<float> Render (HostEffectInstance& instance, const AudioClip& source, const RenderOptions& options)
{
    const int channels = source.samples.getNumChannels();
    const int length = source.samples.getNumSamples() + int (std::lround (options.tailSeconds * source.sampleRate));

    juce::AudioBuffer<float> input (channels, length);
    input.clear();
    for (int channel = 0; channel < channels; ++channel)
        input.copyFrom (channel, 0, source.samples, channel, 0, source.samples.getNumSamples());

    juce::AudioBuffer<float> output (channels, length);
    for (int start = 0; start < length; start += options.blockSize)
    {
        const float* in[2] = {};
        float* out[2] = {};
        for (int channel = 0; channel < channels; ++channel)
        {
            in[channel] = input.getReadPointer (channel, start);
            out[channel] = output.getWritePointer (channel, start);
        }
        instance.Process (in, out, std::min (options.blockSize, length - start));
    }

    return output;
}

HostInstanceSettings SettingsFor (const AudioClip& source)
{
    HostInstanceSettings settings;
    const auto stems = source.samples.getNumChannels() == 1 ? AAX_eStemFormat_Mono : AAX_eStemFormat_Stereo;
    settings.context.inputStemFormat = stems;
    settings.context.outputStemFormat = stems;
    settings.context.sampleRate = float (source.sampleRate);
    settings.context.hostName = "aax_render";
    return settings;
}

int Run (const RenderOptions& options)
{
    std::string sourceDescription;
    AudioClip source;
    try
    {
        source = LoadSource (options, sourceDescription);
    }
    catch (const std::exception& error)
    {
        std::cerr << "error: " << error.what() << '\n';
        return badInput;
    }

    const HostSession session (options.pluginPath);
    HostEffectInstance instance (session.Effect(), SettingsFor (source));
    if (instance.InitializeResult() != resultSuccess)
        throw std::runtime_error ("the plug-in's instance failed to initialise (" + std::to_string (instance.InitializeResult()) + ")");

    try
    {
        ApplySettings (instance, options.settings);
    }
    catch (const std::invalid_argument& error)
    {
        std::cerr << "error: " << error.what() << '\n';
        return badInput;
    }

    const auto started = std::chrono::steady_clock::now();
    AudioClip result { Render (instance, source, options), source.sampleRate };
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - started;

    const auto parameters = DescribeParameters (instance);
    const bool bypassed = IsBypassed (instance);
    instance.Release();
    if (const auto alive = session.CanUnloadNow(); alive != 0)
        std::cerr << "warning: the plug-in still holds " << alive << " objects\n";

    WriteWavFile (options.outputPath, result);

    const double duration = result.samples.getNumSamples() / result.sampleRate;
    const int channels = result.samples.getNumChannels();
    std::cout << "Rendered " << sourceDescription << " through " << session.Effect().Names().front() << '\n'
              << "Sample rate: " << result.sampleRate << " Hz, blocks of " << options.blockSize << " samples, "
              << (channels == 1 ? "mono" : "stereo") << (bypassed ? ", bypassed" : "") << '\n'
              << "Parameters:";
    for (const auto& line : parameters)
        std::cout << "\n  " << line;
    std::cout << '\n'
              << "File: " << juce::File::getCurrentWorkingDirectory().getChildFile (options.outputPath).getFullPathName() << '\n'
              << "Duration: " << Seconds (duration) << " (" << result.samples.getNumSamples() << " samples, including "
              << Seconds (options.tailSeconds) << " of tail)\n"
              << "Peak: " << Decibels (result.samples.getMagnitude (0, result.samples.getNumSamples())) << '\n'
              << "RMS: " << Decibels (RmsOf (result.samples)) << '\n'
              << "Time taken: " << Seconds (taken.count()) << " (" << std::lround (duration / std::max (taken.count(), 1e-9))
              << " times real time)\n";
    return rendered;
}
} // namespace

int main (int argc, char** argv)
{
    RenderOptions options;
    try
    {
        options = RenderOptions::Parse (std::vector<std::string> (argv + 1, argv + argc));
    }
    catch (const std::invalid_argument& error)
    {
        std::cerr << "error: " << error.what() << "\n\n" << RenderOptions::Usage();
        return badInput;
    }

    if (options.helpWanted)
    {
        std::cout << RenderOptions::Usage();
        return rendered;
    }

    try
    {
        return Run (options);
    }
    catch (const std::exception& error)
    {
        std::cerr << "error: " << error.what() << '\n';
        return renderFailed;
    }
}

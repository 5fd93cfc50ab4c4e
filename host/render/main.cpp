// aax_render: the product's main job. Loads a plug-in module into the host
// stand-in, creates an instance for the input's channel layout, sets its
// parameters, renders the input (or a built-in test signal) followed by a
// tail of silence, and writes the result to a WAV file.

#include "HostEffectInstance.h"
#include "HostSession.h"
#include "OutputFile.h"
#include "ParameterSettings.h"
#include "RenderOptions.h"
#include "TestSignal.h"
#include "WavFiles.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <new>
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
        return "-inf dBFS (every sample is zero)";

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

    const auto& path = *options.inputPath;
    int64_t framesClaimed = 0;
    auto clip = ReadWavFile (path, framesClaimed);
    description = path;

    // A file cut short is rendered as far as it goes, and said to be.
    if (const int framesRead = clip.samples.getNumSamples(); framesClaimed > framesRead)
    {
        const auto claimed = Seconds (double (framesClaimed) / clip.sampleRate);
        const auto read = Seconds (framesRead / clip.sampleRate);
        std::cerr << "warning: " << path << ": its header claims " << framesClaimed << " frames (" << claimed
                  << "), but the file holds " << framesRead << " (" << read << "); rendering those\n";
        description += " (cut short: " + read + " of the " + claimed + " its header claims)";
    }

    const auto fileRate = std::to_string (int64_t (clip.sampleRate));
    const double rate = options.sampleRate.value_or (clip.sampleRate);
    if (rate < RenderOptions::lowestRate || rate > RenderOptions::highestRate)
        throw std::runtime_error (path + ": its sample rate of " + fileRate
                                  + " Hz is outside what the plug-in renders; give --rate");

    if (rate != clip.sampleRate)
    {
        const double length = std::ceil (clip.samples.getNumSamples() * (rate / clip.sampleRate));
        if (length > double (AudioClip::longest))
            throw std::runtime_error (path + ": resampling its " + std::to_string (clip.samples.getNumSamples())
                                      + " samples from " + fileRate + " Hz to " + std::to_string (int64_t (rate))
                                      + " Hz would make " + std::to_string (int64_t (length)) + ", more than the "
                                      + std::to_string (AudioClip::longest) + " that can be rendered");

        description += " (resampled from " + fileRate + " Hz)";
        clip = Resampled (clip, rate);
    }
    return clip;
}

// Where the first sample that is not a finite number lies, and how many there are.
struct NonFiniteSamples
{
    int64_t count = 0;
    int channel = 0, sample = 0;
};

NonFiniteSamples FindNonFinite (const juce::AudioBuffer<float>& samples)
{
    NonFiniteSamples found;
    for (int channel = 0; channel < samples.getNumChannels(); ++channel)
        for (int i = 0; i < samples.getNumSamples(); ++i)
            if (! std::isfinite (samples.getSample (channel, i)) && found.count++ == 0)
            {
                found.channel = channel;
                found.sample = i;
            }
    return found;
}

// A NaN or an infinity would carry the fault on to whatever plays the file.
void RefuseNonFinite (const AudioClip& result, const AudioClip& source)
{
    const auto found = FindNonFinite (result.samples);
    if (found.count == 0)
        return;

    std::string message = "the output holds " + std::to_string (found.count)
                        + (found.count == 1 ? " sample that is not a finite number" : " samples that are not finite numbers")
                        + " (NaN or infinity), the first at sample " + std::to_string (found.sample) + " ("
                        + Seconds (found.sample / result.sampleRate) + ") on channel " + std::to_string (found.channel + 1);
    if (FindNonFinite (source.samples).count > 0)
        message += "; the input holds such samples too";
    throw std::runtime_error (message + ". Nothing was written");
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
    OutputWavFile output (options.outputPath, options.inputPath);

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

    RefuseNonFinite (result, source);
    output.Write (result);

    const double duration = result.samples.getNumSamples() / result.sampleRate;
    const int channels = result.samples.getNumChannels();
    std::cout << "Rendered " << sourceDescription << " through " << session.Effect().Names().front() << '\n'
              << "Sample rate: " << result.sampleRate << " Hz, blocks of " << options.blockSize << " samples, "
              << (channels == 1 ? "mono" : "stereo") << (bypassed ? ", bypassed" : "") << '\n'
              << "Parameters:";
    for (const auto& line : parameters)
        std::cout << "\n  " << line;
    std::cout << '\n'
              << "File: " << output.Target().getFullPathName() << '\n'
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
    catch (const std::bad_alloc&)
    {
        std::cerr << "error: there is not enough memory for this render\n";
        return renderFailed;
    }
    catch (const std::exception& error)
    {
        std::cerr << "error: " << error.what() << '\n';
        return renderFailed;
    }
}

// aax_render: the product's main job. Loads a plug-in module into the host
// stand-in, creates an instance for the input's channel layout, restores a
// preset and sets its parameters, opens its window to click the reverb's
// buttons when asked, renders the input (or a built-in test signal)
// followed by a tail of silence, and writes the result to a WAV file.

#include "EditorControls.h"
#include "EditorWindow.h"
#include "HostEffectInstance.h"
#include "HostSession.h"
#include "ParameterSettings.h"
#include "PresetFiles.h"
#include "RenderOptions.h"
#include "ReverbNames.h"
#include "TailRendering.h"
#include "TestSignal.h"
#include "WavFiles.h"
#include "WindowPicture.h"
#include "X11Display.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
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

std::string FullPath (const std::string& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path).getFullPathName().toStdString();
}

std::string ReverbDescription (const RenderOptions& options)
{
    const int algorithm = options.algorithm.value_or (0);
    return ReverbNames::Algorithms()[size_t (algorithm)] + ", "
           + ReverbNames::VariantsOf (algorithm)[size_t (options.variant.value_or (0))]
           + (options.algorithm || options.variant ? " (chosen in the plug-in's window)"
                                                   : " (a new instance's; --algorithm and --variant choose another)");
}

std::string TailDescription (const RenderOptions& options, const RenderedAudio& audio, double sampleRate)
{
    const auto length = Seconds (audio.tailLength / sampleRate);
    if (options.tailSeconds)
        return length + ", as --tail asked";
    if (audio.tailCut)
        return length + ", the longest there is: the output had not died away (below -90 dBFS for 100 ms)";
    return length + ", until the output had stayed below -90 dBFS for 100 ms";
}

// The plug-in's window while it is needed, on the user's X display or a
// virtual one.
struct OpenEditor
{
    OpenEditor (const HostSession& session, HostEffectInstance& instance)
        : window (display, session.Effect(), instance, session.Effect().Names().front() + " - aax_render")
    {
    }

    X11Display display;
    EditorWindow window;
    EditorControls controls { window };
};

int Run (const RenderOptions& options)
{
    std::string sourceDescription;
    AudioClip source;
    std::optional<Preset> preset;
    try
    {
        source = LoadSource (options, sourceDescription);
        if (options.loadPresetPath)
            preset = ReadPresetFile (*options.loadPresetPath);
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
        if (preset)
            RestorePreset (instance, session.EffectID(), *preset);
        ApplySettings (instance, options.settings);
    }
    catch (const std::invalid_argument& error)
    {
        std::cerr << "error: " << (preset ? *options.loadPresetPath + ": " : "") << error.what() << '\n';
        return badInput;
    }

    std::optional<Preset> presetToSave;
    if (options.savePresetPath)
        presetToSave = Preset { session.EffectID(), SaveChunkOf (instance, controlsChunkID) };

    // The reverb is chosen as a user chooses it: in the plug-in's window.
    std::optional<OpenEditor> editor;
    std::optional<double> editorSeconds;
    if (options.NeedsEditor())
    {
        const auto opening = std::chrono::steady_clock::now();
        editor.emplace (session, instance);
        editor->controls.Choose (options.algorithm, options.variant);
        editorSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - opening).count();
    }

    const auto started = std::chrono::steady_clock::now();
    const auto process = [&instance] (const float* const* in, float* const* out, int length)
    {
        instance.Process (in, out, length);
    };
    const auto audio = RenderWithTail (process, source.samples, source.sampleRate, options.blockSize,
                                          options.tailSeconds, RenderOptions::longestTail);
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - started;
    const AudioClip result { audio.samples, source.sampleRate };

    juce::Image editorPicture, diagramPicture;
    if (options.editorPicturePath)
        editorPicture = editor->controls.PictureWithValues();
    if (options.diagramPicturePath)
        diagramPicture = editor->controls.ReverbDiagramPicture();
    editor.reset();

    const auto parameters = DescribeParameters (instance);
    const bool bypassed = IsBypassed (instance);
    instance.Release();
    if (const auto alive = session.CanUnloadNow(); alive != 0)
        std::cerr << "warning: the plug-in still holds " << alive << " objects\n";

    WriteWavFile (options.outputPath, result);
    if (presetToSave)
        WritePresetFile (*options.savePresetPath, *presetToSave);
    if (options.editorPicturePath)
        WritePngFile (*options.editorPicturePath, editorPicture);
    if (options.diagramPicturePath)
        WritePngFile (*options.diagramPicturePath, diagramPicture);

    const double duration = result.samples.getNumSamples() / result.sampleRate;
    const int channels = result.samples.getNumChannels();
    const float peak = result.samples.getMagnitude (0, result.samples.getNumSamples());
    std::cout << "Rendered " << sourceDescription << " through " << session.Effect().Names().front() << '\n'
              << "Sample rate: " << result.sampleRate << " Hz, blocks of " << options.blockSize << " samples, "
              << (channels == 1 ? "mono" : "stereo") << (bypassed ? ", bypassed" : "") << '\n'
              << "Reverb: " << ReverbDescription (options) << '\n';
    if (preset)
        std::cout << "Preset loaded: " << FullPath (*options.loadPresetPath) << '\n';
    std::cout << "Parameters:";
    for (const auto& line : parameters)
        std::cout << "\n  " << line;
    std::cout << '\n'
              << "File: " << FullPath (options.outputPath) << '\n'
              << "Duration: " << Seconds (duration) << " (" << result.samples.getNumSamples() << " samples, including "
              << Seconds (audio.tailLength / result.sampleRate) << " of tail)\n"
              << "Tail: " << TailDescription (options, audio, result.sampleRate) << '\n'
              << "Peak: " << Decibels (peak) << '\n'
              << "RMS: " << Decibels (RmsOf (result.samples)) << '\n'
              << "Time taken: " << Seconds (taken.count()) << " (" << std::lround (duration / std::max (taken.count(), 1e-9))
              << " times real time)\n";
    if (editorSeconds)
        std::cout << "Plug-in window: opened and clicked in " << Seconds (*editorSeconds) << '\n';
    if (presetToSave)
        std::cout << "Preset saved: " << FullPath (*options.savePresetPath) << '\n';
    if (options.editorPicturePath)
        std::cout << "Editor picture: " << FullPath (*options.editorPicturePath) << '\n';
    if (options.diagramPicturePath)
        std::cout << "Diagram picture: " << FullPath (*options.diagramPicturePath) << '\n';

    if (peak > 1.0f)
        std::cerr << "warning: the output peaks at " << Decibels (peak) << ", above full scale; the file holds it "
                  << "as float, but converted to whole-number samples it will clip\n";
    if (audio.tailCut)
        std::cerr << "warning: the tail was cut at " << Seconds (RenderOptions::longestTail)
                  << " before the output had died away\n";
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

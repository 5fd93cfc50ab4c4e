// aax_render: the product's main job. Loads a plug-in module into the host
// stand-in, creates an instance for the input's channel layout, restores a
// preset and sets its parameters, opens its window to click the reverb's
// buttons when asked, renders the input (or a built-in test signal)
// followed by a tail of silence, and writes the result to a WAV file.

#include "CommandLineFiles.h"
#include "EditorControls.h"
#include "EditorWindow.h"
#include "HostEffectInstance.h"
#include "HostSession.h"
#include "OutputFile.h"
#include "ParameterSettings.h"
#include "PresetFiles.h"
#include "RenderOptions.h"
#include "ReverbNames.h"
#include "TailRendering.h"
#include "TestSignal.h"
#include "WavFiles.h"
#include "WindowPicture.h"
#include "X11Display.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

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
    WavHeader header;
    auto clip = ReadWavFile (path, header);
    description = path;

    // Other programs may stop at the RIFF size, or refuse the file.
    if (header.riffSizeTooSmall)
        std::cerr << "warning: " << path << ": its RIFF header claims " << *header.riffSizeTooSmall
                  << " bytes, too few to hold its chunks; they were read all the same\n";

    // A file cut short is rendered as far as it goes, and said to be.
    if (const int framesRead = clip.samples.getNumSamples(); header.framesClaimed > framesRead)
    {
        const auto claimed = Seconds (double (header.framesClaimed) / clip.sampleRate);
        const auto read = Seconds (framesRead / clip.sampleRate);
        std::cerr << "warning: " << path << ": its header claims " << header.framesClaimed << " frames (" << claimed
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

// The plug-in's window while it is needed, on a virtual X server of the
// command's own.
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

// The files the render writes, each checked and opened before any work is
// done. None may be a file the command reads, but a preset may be saved over
// the one it loads.
struct OutputFiles
{
    explicit OutputFiles (const RenderOptions& options)
        : wav (options.outputPath, Read (options, true))
    {
        if (options.savePresetPath)
            preset.emplace (*options.savePresetPath, Read (options, false));
        if (options.editorPicturePath)
            editorPicture.emplace (*options.editorPicturePath, Read (options, true));
        if (options.diagramPicturePath)
            diagramPicture.emplace (*options.diagramPicturePath, Read (options, true));
    }

    static std::vector<OutputFile::FileRead> Read (const RenderOptions& options, bool withPreset)
    {
        std::vector<OutputFile::FileRead> read;
        if (options.inputPath)
            read.push_back ({ *options.inputPath, "the input file" });
        if (withPreset && options.loadPresetPath)
            read.push_back ({ *options.loadPresetPath, "the preset it loads" });
        return read;
    }

    OutputFile wav;
    std::optional<OutputFile> preset, editorPicture, diagramPicture;
};

// What the summary tells besides the audio and the files.
struct Report
{
    std::string source;                     // the input, as LoadSource describes it
    std::string effect;                     // the plug-in's name
    std::vector<std::string> parameters;    // "ID = value", as DescribeParameters gives them
    bool bypassed = false;
    double renderSeconds = 0.0;
    std::optional<double> editorSeconds;    // opening the window and clicking, when it was opened
};

// Restores the preset, then applies the --set options; false, having said
// why, when the plug-in refuses either.
bool Configure (HostEffectInstance& instance, const std::string& effectID, const RenderOptions& options,
                const std::optional<Preset>& preset)
{
    try
    {
        if (preset)
            RestorePreset (instance, effectID, *preset);
    }
    catch (const std::invalid_argument& error)
    {
        std::cerr << "error: " << *options.loadPresetPath << ": " << error.what() << '\n';
        return false;
    }

    try
    {
        ApplySettings (instance, options.settings);
    }
    catch (const std::invalid_argument& error)
    {
        std::cerr << "error: " << error.what() << '\n';
        return false;
    }
    return true;
}

void PrintSummary (const RenderOptions& options, const Report& report, const AudioClip& result,
                   const RenderedAudio& audio, const OutputFiles& outputs)
{
    const double duration = result.samples.getNumSamples() / result.sampleRate;
    const int channels = result.samples.getNumChannels();
    const float peak = result.samples.getMagnitude (0, result.samples.getNumSamples());
    std::cout << "Rendered " << report.source << " through " << report.effect << '\n'
              << "Sample rate: " << result.sampleRate << " Hz, blocks of " << options.blockSize << " samples, "
              << (channels == 1 ? "mono" : "stereo") << (report.bypassed ? ", bypassed" : "") << '\n'
              << "Reverb: " << ReverbDescription (options) << '\n';
    if (options.loadPresetPath)
        std::cout << "Preset loaded: " << FileAt (*options.loadPresetPath).getFullPathName() << '\n';
    std::cout << "Parameters:";
    for (const auto& line : report.parameters)
        std::cout << "\n  " << line;
    std::cout << '\n'
              << "File: " << outputs.wav.Target().getFullPathName() << '\n'
              << "Duration: " << Seconds (duration) << " (" << result.samples.getNumSamples() << " samples, including "
              << Seconds (audio.tailLength / result.sampleRate) << " of tail)\n"
              << "Tail: " << TailDescription (options, audio, result.sampleRate) << '\n'
              << "Peak: " << Decibels (peak) << '\n'
              << "RMS: " << Decibels (RmsOf (result.samples)) << '\n'
              << "Time taken: " << Seconds (report.renderSeconds) << " ("
              << std::lround (duration / std::max (report.renderSeconds, 1e-9)) << " times real time)\n";
    if (report.editorSeconds)
        std::cout << "Plug-in window: opened and clicked in " << Seconds (*report.editorSeconds) << '\n';
    if (outputs.preset)
        std::cout << "Preset saved: " << outputs.preset->Target().getFullPathName() << '\n';
    if (outputs.editorPicture)
        std::cout << "Editor picture: " << outputs.editorPicture->Target().getFullPathName() << '\n';
    if (outputs.diagramPicture)
        std::cout << "Diagram picture: " << outputs.diagramPicture->Target().getFullPathName() << '\n';

    if (peak > 1.0f)
        std::cerr << "warning: the output peaks at " << Decibels (peak) << ", above full scale; the file holds it "
                  << "as float, but converted to whole-number samples it will clip\n";
    if (audio.tailCut)
        std::cerr << "warning: the tail was cut at " << Seconds (RenderOptions::longestTail)
                  << " before the output had died away\n";
}

int Run (const RenderOptions& options)
{
    OutputFiles outputs (options);

    Report report;
    AudioClip source;
    std::optional<Preset> preset;
    try
    {
        source = LoadSource (options, report.source);
        if (options.loadPresetPath)
            preset = ReadPresetFile (*options.loadPresetPath);
    }
    catch (const std::exception& error)
    {
        std::cerr << "error: " << error.what() << '\n';
        return badInput;
    }

    const HostSession session (options.pluginPath);
    report.effect = session.Effect().Names().front();
    HostEffectInstance instance (session.Effect(), SettingsFor (source));
    if (instance.InitializeResult() != resultSuccess)
        throw std::runtime_error ("the plug-in's instance failed to initialise (" + std::to_string (instance.InitializeResult()) + ")");

    if (! Configure (instance, session.EffectID(), options, preset))
        return badInput;

    std::optional<Preset> presetToSave;
    if (options.savePresetPath)
        presetToSave = Preset { session.EffectID(), SaveChunkOf (instance, controlsChunkID) };

    // The reverb is chosen as a user chooses it: in the plug-in's window.
    std::optional<OpenEditor> editor;
    if (options.NeedsEditor())
    {
        const auto opening = std::chrono::steady_clock::now();
        editor.emplace (session, instance);
        editor->controls.Choose (options.algorithm, options.variant);
        report.editorSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - opening).count();
    }

    const auto started = std::chrono::steady_clock::now();
    const auto process = [&instance] (const float* const* in, float* const* out, int length)
    {
        instance.Process (in, out, length);
    };
    const auto audio = RenderWithTail (process, source.samples, source.sampleRate, options.blockSize,
                                       options.tailSeconds, RenderOptions::longestTail);
    report.renderSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    const AudioClip result { audio.samples, source.sampleRate };

    juce::Image editorPicture, diagramPicture;
    if (options.editorPicturePath)
        editorPicture = editor->controls.PictureWithValues();
    if (options.diagramPicturePath)
        diagramPicture = editor->controls.ReverbDiagramPicture();
    editor.reset();

    report.parameters = DescribeParameters (instance);
    report.bypassed = IsBypassed (instance);
    instance.Release();
    if (const auto alive = session.CanUnloadNow(); alive != 0)
        std::cerr << "warning: the plug-in still holds " << alive << " objects\n";

    RefuseNonFinite (result, source);
    WriteWav (outputs.wav, result);
    if (presetToSave)
        outputs.preset->Write (PresetFileBytes (*presetToSave));
    if (outputs.editorPicture)
        outputs.editorPicture->Write (PngOf (editorPicture));
    if (outputs.diagramPicture)
        outputs.diagramPicture->Write (PngOf (diagramPicture));

    PrintSummary (options, report, result, audio, outputs);
    return rendered;
}
} // namespace

int main (int argc, char** argv)
{
    const char* const startedAs = std::getenv (RenderOptions::commandVariable);
    const auto usage = RenderOptions::Usage (startedAs != nullptr ? startedAs : "");

    RenderOptions options;
    try
    {
        options = RenderOptions::Parse (std::vector<std::string> (argv + 1, argv + argc));
    }
    catch (const std::invalid_argument& error)
    {
        std::cerr << "error: " << error.what() << "\n\n" << usage;
        return badInput;
    }

    if (options.helpWanted)
    {
        std::cout << usage;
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

// aax_render: the product's main job. Loads a plug-in module into the host
// stand-in, creates an instance for the input's channel layout, restores a
// preset and sets its parameters, opens its window to click the reverb's
// buttons when asked, renders the input (or a built-in test signal)
// followed by a tail of silence straight into a WAV file, a block at a
// time, and tells what it did.

#include "EditorControls.h"
#include "EditorWindow.h"
#include "FloatWavWriter.h"
#include "HostEffectInstance.h"
#include "HostSession.h"
#include "ParameterSettings.h"
#include "PresetFiles.h"
#include "RenderInput.h"
#include "RenderOptions.h"
#include "RenderOutputs.h"
#include "RenderProgress.h"
#include "RenderSummary.h"
#include "TailRendering.h"
#include "WindowPicture.h"
#include "X11Display.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// What the exit status tells, as the usage says.
enum ExitCode
{
    rendered = 0,     // every file written
    renderFailed = 1, // the plug-in, the render, or writing a file or the summary failed
    refused = 2       // an option, the input, a preset, a setting or an output was refused before any work
};

HostInstanceSettings SettingsFor (int channels, double sampleRate)
{
    HostInstanceSettings settings;
    const auto stems = channels == 1 ? AAX_eStemFormat_Mono : AAX_eStemFormat_Stereo;
    settings.context.inputStemFormat = stems;
    settings.context.outputStemFormat = stems;
    settings.context.sampleRate = float (sampleRate);
    settings.context.hostName = "aax_render";
    return settings;
}

// The usage's list of the plug-in's parameters, read from an instance of it.
std::string ParametersOf (const std::string& pluginPath)
{
    const std::string heading = "\nThe plug-in's parameters, for --set by ID or caption:\n";
    if (pluginPath.empty())
        return heading + "  (listed when the plug-in is given)\n";

    try
    {
        const HostSession session (pluginPath);
        HostEffectInstance instance (session.Effect(), SettingsFor (2, 48000.0));
        return heading + ParameterListing (instance);
    }
    catch (const std::exception& error)
    {
        return heading + "  (they cannot be listed: " + error.what() + ")\n";
    }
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

// Renders the input through the instance into the WAV file as it goes,
// showing progress on a terminal.
RenderedAudio Render (HostEffectInstance& instance, AudioSource& source, const RenderOptions& options,
                      OutputFile& file, OutputLevels& levels)
{
    const int channels = source.NumChannels();
    const double rate = source.SampleRate();
    const auto longestTail = int64_t (std::ceil (options.tailSeconds.value_or (RenderOptions::longestTail) * rate));
    FloatWavWriter wav (file.Stream(), channels, rate, source.LengthInFrames() + longestTail);
    RenderProgress progress (! options.quiet && RenderProgress::StandardErrorIsATerminal(), source.LengthInFrames(), rate);

    const auto process = [&instance] (const float* const* in, float* const* out, int length)
    {
        instance.Process (in, out, length);
    };
    const auto write = [&] (const float* const* samples, int length)
    {
        levels.Take (samples, channels, length);
        wav.Write (samples, length);
        file.ThrowIfWriteFailed();
        progress.Rendered (length);
    };
    const auto audio = RenderWithTail (process, source, write, options.blockSize, options.tailSeconds,
                                       RenderOptions::longestTail);
    const bool finished = wav.Finish();
    file.ThrowIfWriteFailed();
    if (! finished)
        throw std::runtime_error (options.outputPath + ": cannot be written: its header cannot be completed");
    return audio;
}

// Throws std::runtime_error when what the command says can no longer reach
// whoever started it, such as through a pipe whose reader has gone.
void ThrowIfStandardErrorFailed()
{
    if (std::cerr.fail())
        throw std::runtime_error ("its messages cannot be written to standard error");
}

int Run (const RenderOptions& options)
{
    Report report;
    std::optional<OutputFiles> outputs;
    std::optional<RenderInput> input;
    std::optional<Preset> preset;
    try
    {
        outputs.emplace (options);
        input.emplace (options);
        if (options.loadPresetPath)
            preset = ReadPresetFile (*options.loadPresetPath);
    }
    catch (const std::exception& error)
    {
        std::cerr << "error: " << error.what() << '\n';
        return refused;
    }
    auto& source = input->Source();
    report.source = input->Description();
    report.sampleRate = source.SampleRate();
    report.channels = source.NumChannels();

    const HostSession session (options.pluginPath);
    report.effect = session.Effect().Names().front();
    HostEffectInstance instance (session.Effect(), SettingsFor (source.NumChannels(), source.SampleRate()));
    if (instance.InitializeResult() != resultSuccess)
        throw std::runtime_error ("the plug-in's instance failed to initialise (" + std::to_string (instance.InitializeResult()) + ")");

    if (! Configure (instance, session.EffectID(), options, preset))
        return refused;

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
    OutputLevels levels;
    const auto audio = Render (instance, source, options, outputs->wav, levels);
    report.renderSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();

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

    input->WarnOfSilencedSamples();
    // A NaN or an infinity would carry the fault on to whatever plays the file.
    if (const auto fault = levels.NonFiniteSamples (report.sampleRate); ! fault.empty())
        throw std::runtime_error (fault + ". Nothing was written");

    if (presetToSave)
        outputs->preset->Write (PresetFileBytes (*presetToSave));
    if (outputs->editorPicture)
        outputs->editorPicture->Write (PngOf (editorPicture));
    if (outputs->diagramPicture)
        outputs->diagramPicture->Write (PngOf (diagramPicture));
    ThrowIfStandardErrorFailed();
    outputs->Commit();

    PrintSummary (options, report, levels, audio, *outputs);
    if (! std::cout.flush())
    {
        std::cerr << "error: the summary cannot be written to standard output: " << std::strerror (errno) << '\n';
        return renderFailed;
    }
    return rendered;
}
} // namespace

int main (int argc, char** argv)
{
    // A closed pipe or a file-size limit is an error to report, not a silent end.
    std::signal (SIGPIPE, SIG_IGN);
    std::signal (SIGXFSZ, SIG_IGN);

    const char* const startedAs = std::getenv (RenderOptions::commandVariable);
    const std::string command = startedAs != nullptr ? startedAs : "";

    RenderOptions options;
    try
    {
        options = RenderOptions::Parse (std::vector<std::string> (argv + 1, argv + argc));
    }
    catch (const std::invalid_argument& error)
    {
        // The line that matters, not scrolled away by the whole usage.
        std::cerr << "error: " << error.what() << '\n' << RenderOptions::HelpHint (command);
        return refused;
    }

    if (options.helpWanted)
    {
        std::cout << RenderOptions::Usage (command) << ParametersOf (options.pluginPath);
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

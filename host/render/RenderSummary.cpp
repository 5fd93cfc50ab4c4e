/*
 * Prints the summary of a finished render on standard output: the input, the plug-in and the
 * settings, the reverb, the loaded preset, the parameters, the WAV file with its duration, tail,
 * peak and RMS, the time taken and each further file saved. Two warnings go to standard error
 * after it, one for a peak above full scale and one for a tail cut at its longest.
 */
#include "RenderSummary.h"

#include "CommandLineFiles.h"
#include "ReverbNames.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace
{
std::string ReverbDescription (const RenderOptions& options)
{
    // An algorithm or variant not given stands for index 0, the first button, which a new instance
    // runs; giving either one marks the pair as chosen in the window.
    const int algorithm = options.algorithm.value_or (0);
    return ReverbNames::Algorithms()[size_t (algorithm)] + ", "
           + ReverbNames::VariantsOf (algorithm)[size_t (options.variant.value_or (0))]
           + (options.algorithm || options.variant ? " (chosen in the plug-in's window)"
                                                   : " (a new instance's; --algorithm and --variant choose another)");
}

std::string TailDescription (const RenderOptions& options, const RenderedAudio& audio, double sampleRate)
{
    const auto length = Seconds (double (audio.tailLength) / sampleRate);
    // A tail set by --tail is told as such before tailCut is looked at, because RenderWithTail
    // only cuts an automatic tail.
    if (options.tailSeconds)
        return length + ", as --tail asked";
    if (audio.tailCut)
        return length + ", the longest there is: the output had not died away (below -90 dBFS for 100 ms)";
    return length + ", until the output had stayed below -90 dBFS for 100 ms";
}
} // namespace

void PrintSummary (const RenderOptions& options, const Report& report, const OutputLevels& levels,
                   const RenderedAudio& audio, const OutputFiles& outputs)
{
    // The duration counts both the input and the tail, so a 2 s input with a 3 s tail is told as 5
    // s.
    const int64_t frames = audio.inputLength + audio.tailLength;
    const double duration = double (frames) / report.sampleRate;
    std::cout << "Rendered " << report.source << " through " << report.effect << '\n'
              << "Sample rate: " << report.sampleRate << " Hz, blocks of " << options.blockSize << " samples, "
              << (report.channels == 1 ? "mono" : "stereo") << (report.bypassed ? ", bypassed" : "") << '\n'
              << "Reverb: " << ReverbDescription (options) << '\n';
    if (options.loadPresetPath)
        std::cout << "Preset loaded: " << FileAt (*options.loadPresetPath).getFullPathName() << '\n';
    std::cout << "Parameters:";
    for (const auto& line : report.parameters)
        std::cout << "\n  " << line;
    std::cout << '\n'
              << "File: " << outputs.wav.Target().getFullPathName() << '\n'
              << "Duration: " << Seconds (duration) << " (" << frames << " samples, including "
              << Seconds (double (audio.tailLength) / report.sampleRate) << " of tail)\n"
              << "Tail: " << TailDescription (options, audio, report.sampleRate) << '\n'
              << "Peak: " << Decibels (levels.Peak()) << '\n'
              << "RMS: " << Decibels (levels.Rms()) << '\n'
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

    // A peak above 1.0 lies above full scale, 0 dBFS.
    if (levels.Peak() > 1.0f)
        std::cerr << "warning: the output peaks at " << Decibels (levels.Peak()) << ", above full scale; the file holds it "
                  << "as float, but converted to whole-number samples it will clip\n";
    // Only an automatic tail can be cut, and then at RenderOptions::longestTail.
    if (audio.tailCut)
        std::cerr << "warning: the tail was cut at " << Seconds (RenderOptions::longestTail)
                  << " before the output had died away\n";
}

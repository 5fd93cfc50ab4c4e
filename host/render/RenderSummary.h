#pragma once

// What the command tells once the render is written: the input and the
// plug-in, the settings, the file with its duration, tail and levels, and
// what else it saved; warnings of what a user may not expect go to
// standard error.

#include "OutputLevels.h"
#include "RenderOptions.h"
#include "RenderOutputs.h"
#include "TailRendering.h"

#include <optional>
#include <string>
#include <vector>

// What the summary tells besides the audio and the files.
struct Report
{
    std::string source;                     // the input, as RenderInput describes it
    std::string effect;                     // the plug-in's name
    std::vector<std::string> parameters;    // "ID = value", as DescribeParameters gives them
    bool bypassed = false;
    double renderSeconds = 0.0;
    std::optional<double> editorSeconds;    // opening the window and clicking, when it was opened
    double sampleRate = 0.0;
    int channels = 0;
};

// On standard output; the warnings on standard error.
void PrintSummary (const RenderOptions& options, const Report& report, const OutputLevels& levels,
                   const RenderedAudio& audio, const OutputFiles& outputs);

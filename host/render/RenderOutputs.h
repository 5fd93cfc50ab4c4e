#pragma once

// The files a render writes, each checked before any work is done: the WAV
// file always, the preset and the pictures when asked for. None may be a
// file the command reads, but a preset may be saved over the one it loads.
// They are put in place together, once every one of them is written whole:
// a file that cannot be written leaves every target as it was.

#include "OutputFile.h"
#include "RenderOptions.h"

#include <optional>
#include <vector>

struct OutputFiles
{
    // Throws std::runtime_error naming a file that must not or cannot be written.
    explicit OutputFiles (const RenderOptions& options);

    // Finishes every file, then puts each in place. Throws
    // std::runtime_error naming the file that cannot be written.
    void Commit();

    OutputFile wav;
    std::optional<OutputFile> preset, editorPicture, diagramPicture;
};

// The files a render writes, each checked before any work is done: the WAV
// file always, the preset and the pictures when asked for. None may be a
// file the command reads, but a preset may be saved over the one it loads,
// and no two may be one file. They are put in place together once every
// one of them is written whole and ready to take its place: a file that
// cannot be written leaves every target as it was.

#pragma once

#include "OutputFile.h"
#include "RenderOptions.h"

#include <optional>
#include <utility>
#include <vector>

struct OutputFiles
{
    // Throws std::runtime_error naming a file that must not or cannot be
    // written, or two outputs that are one file.
    explicit OutputFiles (const RenderOptions& options);

    // Finishes every file and prepares each to take its place, then puts
    // each in place, with the signals that would end the process held
    // meanwhile. Throws std::runtime_error naming the file that cannot be
    // written, and those already in place if any are.
    void Commit();

    OutputFile wav;
    std::optional<OutputFile> preset, editorPicture, diagramPicture;

private:
    // Every file to be written, with the option that names it.
    std::vector<std::pair<const char*, OutputFile*>> All();
};

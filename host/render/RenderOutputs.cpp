#include "RenderOutputs.h"

namespace
{
// What the command reads, with or without the preset.
std::vector<OutputFile::FileRead> FilesRead (const RenderOptions& options, bool withPreset)
{
    std::vector<OutputFile::FileRead> read;
    if (options.inputPath)
        read.push_back ({ *options.inputPath, "the input file" });
    if (withPreset && options.loadPresetPath)
        read.push_back ({ *options.loadPresetPath, "the preset it loads" });
    return read;
}
} // namespace

OutputFiles::OutputFiles (const RenderOptions& options)
    : wav (options.outputPath, FilesRead (options, true))
{
    if (options.savePresetPath)
        preset.emplace (*options.savePresetPath, FilesRead (options, false));
    if (options.editorPicturePath)
        editorPicture.emplace (*options.editorPicturePath, FilesRead (options, true));
    if (options.diagramPicturePath)
        diagramPicture.emplace (*options.diagramPicturePath, FilesRead (options, true));
}

void OutputFiles::Commit()
{
    std::vector<OutputFile*> files { &wav };
    for (auto* file : { &preset, &editorPicture, &diagramPicture })
        if (*file)
            files.push_back (&**file);

    for (auto* file : files)
        file->Finish();
    for (auto* file : files)
        file->Commit();
}

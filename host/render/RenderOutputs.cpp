// The render's output files, checked together and put in place together.

#include "RenderOutputs.h"

#include "SignalsHeld.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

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

bool AreOneFile (const OutputFile& one, const OutputFile& other)
{
    const auto &a = one.Replaced(), &b = other.Replaced();
    return a && b && a->st_dev == b->st_dev && a->st_ino == b->st_ino;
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

    // The options' paths differ; files there already may yet be one by two
    // names (a hard link, two mounts of one file).
    const auto files = All();
    for (size_t i = 0; i < files.size(); ++i)
        for (size_t j = i + 1; j < files.size(); ++j)
            if (AreOneFile (*files[i].second, *files[j].second))
                throw std::runtime_error (std::string (files[i].first) + " " + files[i].second->Path() + " and " + files[j].first
                                          + " " + files[j].second->Path() + " are one file; give each output a file of its own");
}

std::vector<std::pair<const char*, OutputFile*>> OutputFiles::All()
{
    std::vector<std::pair<const char*, OutputFile*>> files { { "--output", &wav } };
    const std::pair<const char*, std::optional<OutputFile>*> others[] = {
        { "--save-preset", &preset }, { "--editor", &editorPicture }, { "--diagram", &diagramPicture }
    };
    for (const auto& [option, file] : others)
        if (*file)
            files.emplace_back (option, &**file);
    return files;
}

void OutputFiles::Commit()
{
    std::vector<OutputFile*> files;
    for (const auto& named : All())
        files.push_back (named.second);

    for (auto* file : files)
        file->Finish();
    for (auto* file : files)
        file->Prepare();

    // Writing into a file alone can fail midway: done first, it leaves no
    // other file in place when it does.
    std::stable_partition (files.begin(), files.end(), [] (const OutputFile* file) { return file->WritesIntoTarget(); });
    const SignalsHeld held;
    std::string inPlace;
    for (auto* file : files)
    {
        try
        {
            file->Commit();
        }
        catch (const std::runtime_error& error)
        {
            if (inPlace.empty())
                throw;
            throw std::runtime_error (error.what() + std::string ("; already in place: ") + inPlace);
        }
        inPlace += (inPlace.empty() ? "" : ", ") + file->Path();
    }
}

#pragma once

#include "WavFiles.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A file the command writes. It is checked and opened before the render,
// so that a path that must not or cannot be written is refused before any
// work is done, and it is written in one step after the render.
class OutputFile
{
public:
    // A file the command reads, and what it is to the user.
    struct FileRead
    {
        std::string path;
        std::string role; // such as "the input file"
    };

    // Throws std::runtime_error when the path names one of the files read
    // (by any path or link), exists as anything but a regular file, is a
    // link to nothing, or lies where no file can be made. A link to another
    // file is written through, not replaced.
    OutputFile (const std::string& path, const std::vector<FileRead>& filesRead);
    ~OutputFile();

    // Writes beside the target through `write`, which may take the stream
    // over (closing it before it returns) and answers whether all was
    // written; then moves what was written over the target, so that a
    // failure leaves no half file. Throws std::runtime_error.
    void Write (const std::function<bool (std::unique_ptr<juce::FileOutputStream>&)>& write);
    void Write (const juce::MemoryBlock& bytes);

    // The file written, links followed.
    const juce::File& Target() const { return target; }

private:
    [[noreturn]] void Refuse (const std::string& why) const;

    std::string path;
    juce::File target;
    std::unique_ptr<juce::TemporaryFile> temporary;
    std::unique_ptr<juce::FileOutputStream> stream; // into the temporary file until it is written
};

// The render's WAV file: 32-bit float samples.
void WriteWav (OutputFile& file, const AudioClip& clip);

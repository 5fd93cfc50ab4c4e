#pragma once

// A file the command writes. It is checked before the render, so that a
// path that must not or cannot be written is refused before any work is
// done; it is written beside the target and moved over it once whole, so
// that a render that fails or is interrupted leaves no half file behind.

#include "RemovedIfInterrupted.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <string>
#include <vector>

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

    // Opens the file to write, beside the target. Throws std::runtime_error
    // when it cannot be made, or the file was opened before.
    juce::OutputStream& Open();

    // Throws std::runtime_error when something written since Open failed.
    void ThrowIfWriteFailed() const;

    // Moves what was written over the target. Throws std::runtime_error
    // when any of it failed; nothing is left beside the target then.
    void Commit();

    // Open, write the bytes and Commit.
    void Write (const juce::MemoryBlock& bytes);

    // The file written, links followed.
    const juce::File& Target() const { return target; }

private:
    [[noreturn]] void Refuse (const std::string& why) const;
    void OpenTemporary();

    std::string path;
    juce::File target;
    bool opened = false;
    // The file beside the target while it is written.
    struct Temporary
    {
        explicit Temporary (const juce::File& target);
        ~Temporary();

        juce::TemporaryFile file; // a name no file has yet
        RemovedIfInterrupted removedIfInterrupted;
    };

    std::unique_ptr<Temporary> temporary;
    std::unique_ptr<juce::FileOutputStream> stream;  // into the temporary file
};

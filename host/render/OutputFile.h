#pragma once

#include "WavFiles.h"

#include <memory>
#include <optional>
#include <string>

// The WAV file a render goes to. It is checked and opened before the render,
// so that a path that must not or cannot be written is refused before any
// work is done, and it is written in one step after the render.
class OutputWavFile
{
public:
    // Throws std::runtime_error when the path names the input file (by any
    // path or link), exists as anything but a regular file, is a link to
    // nothing, or lies where no file can be made. A link to another file is
    // written through, not replaced.
    OutputWavFile (const std::string& path, const std::optional<std::string>& inputPath);
    ~OutputWavFile();

    // Writes 32-bit float samples beside the target and moves them over it,
    // so that a failure leaves no half file. Throws std::runtime_error.
    void Write (const AudioClip& clip);

    // The file written, links followed.
    const juce::File& Target() const { return target; }

private:
    [[noreturn]] void Refuse (const std::string& why) const;

    std::string path;
    juce::File target;
    std::unique_ptr<juce::TemporaryFile> temporary;
    std::unique_ptr<juce::FileOutputStream> stream; // into the temporary file until the writer takes it
};

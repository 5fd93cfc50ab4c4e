/*
 * Turns command-line paths into files. A relative path is taken from the working folder. A file to
 * read is checked with stat to be a regular file. A file to write is resolved with realpath, so
 * that two spellings of one file compare equal.
 */
#include "CommandLineFiles.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>

namespace
{
// The path with every link and "." or ".." followed; nothing when it does not exist.
std::optional<juce::File> RealFile (const juce::File& file)
{
    // With a null buffer, realpath allocates its result with malloc, so the unique_ptr frees it
    // with std::free.
    const std::unique_ptr<char, decltype (&std::free)> resolved (::realpath (file.getFullPathName().toRawUTF8(), nullptr),
                                                                 &std::free);
    if (resolved == nullptr)
        return {};
    return juce::File (juce::String::fromUTF8 (resolved.get()));
}
} // namespace

juce::File FileAt (const std::string& path)
{
    // getChildFile keeps an absolute path as it is and joins a relative one to the working folder.
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (path.c_str()));
}

juce::File RegularFileAt (const std::string& path)
{
    auto file = FileAt (path);
    struct stat info {};
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        throw std::runtime_error (path + ": no such file");
    // Opening a pipe would wait for a writer, and a device has no end.
    if (! S_ISREG (info.st_mode))
        throw std::runtime_error (path + (S_ISDIR (info.st_mode) ? ": is a folder"
                                                                : ": is not a regular file; the command reads and writes "
                                                                  "files only: write it to a file first"));
    return file;
}

juce::File ResolvedFileAt (const std::string& path)
{
    const auto file = FileAt (path);
    if (const auto real = RealFile (file))
        return *real;
    // For a file not yet written, its folder is resolved and the name appended. For example,
    // "out/../x.wav" gives x.wav in the real working folder.
    if (const auto folder = RealFile (file.getParentDirectory()))
        return folder->getChildFile (file.getFileName());
    // When even the folder does not exist, the path comes back unresolved.
    return file;
}

#include "OutputFile.h"

#include "CommandLineFiles.h"

#include <stdexcept>
#include <utility>
#include <sys/stat.h>

namespace
{
bool IsFile (const struct stat& info, const std::string& path)
{
    struct stat other {};
    return ::stat (path.c_str(), &other) == 0 && other.st_dev == info.st_dev && other.st_ino == info.st_ino;
}
} // namespace

OutputFile::OutputFile (const std::string& pathGiven, const std::vector<FileRead>& filesRead)
    : path (pathGiven),
      target (ResolvedFileAt (pathGiven))
{
    const auto name = target.getFullPathName().toStdString();
    struct stat info {};
    if (::stat (name.c_str(), &info) == 0)
    {
        if (S_ISDIR (info.st_mode))
            Refuse ("is a folder");
        if (! S_ISREG (info.st_mode))
            Refuse ("is not a regular file (a device, pipe or socket); give the name of a file to write");
        // The same file by any name: another path, a link, a hard link.
        for (const auto& read : filesRead)
            if (IsFile (info, FileAt (read.path).getFullPathName().toStdString()))
                Refuse ("is " + read.role + "; give another name for the output");
    }
    else if (::lstat (name.c_str(), &info) == 0 && S_ISLNK (info.st_mode))
        Refuse ("is a link to a file that does not exist");

    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory())
        Refuse ("cannot be written: there is no folder " + folder.getFullPathName().toStdString());

    // Made and taken away again: a place where no file can be made is
    // reported now, and a render stopped before the end leaves nothing behind.
    OpenTemporary();
    stream.reset();
    temporary.reset();
}

OutputFile::~OutputFile() = default;

void OutputFile::Refuse (const std::string& why) const
{
    throw std::runtime_error (path + ": " + why);
}

OutputFile::Temporary::Temporary (const juce::File& target)
    : file (target),
      removedIfInterrupted (file.getFile().getFullPathName().toStdString())
{
}

// Gone before it is let go of, so that no moment is left in which an
// interruption would leave it behind.
OutputFile::Temporary::~Temporary()
{
    file.deleteTemporaryFile();
}

void OutputFile::OpenTemporary()
{
    temporary = std::make_unique<Temporary> (target);
    stream = std::make_unique<juce::FileOutputStream> (temporary->file.getFile());
    if (stream->failedToOpen())
        Refuse ("cannot be written: " + stream->getStatus().getErrorMessage().toStdString());
}

juce::OutputStream& OutputFile::Open()
{
    if (std::exchange (opened, true))
        Refuse ("is written once only");

    OpenTemporary();
    return *stream;
}

void OutputFile::ThrowIfWriteFailed() const
{
    if (stream != nullptr && stream->getStatus().failed())
        Refuse ("cannot be written: " + stream->getStatus().getErrorMessage().toStdString());
}

void OutputFile::Commit()
{
    stream->flush();
    ThrowIfWriteFailed();
    stream.reset();

    const bool moved = temporary->file.overwriteTargetFileWithTemporary();
    temporary.reset();
    if (! moved)
        Refuse ("cannot be written");
}

void OutputFile::Write (const juce::MemoryBlock& bytes)
{
    Open().write (bytes.getData(), bytes.getSize());
    Commit();
}

#pragma once

// A file the command writes, the whole of its life. The path is checked
// first, so that an output that must not or cannot be written is refused
// before any work is done, with the system's reason. The file is then
// written where it has no name yet, beside the target, and put in place by
// Commit once it is whole and on disk, keeping the permissions and owner of
// the file it replaces. However the process ends before then, nothing is
// left behind and the target keeps its bytes.

#include "DescriptorOutputStream.h"
#include "FileDescriptor.h"
#include "RemovedIfInterrupted.h"

#include <juce_core/juce_core.h>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <optional>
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

    // Throws std::runtime_error when the path ends in a separator, names one
    // of the files read (by any path or link), exists as anything but a
    // regular file, is a link to nothing, lies where no file can be made, or
    // names a file the user may not write. A link to another file is written
    // through, not replaced.
    OutputFile (const std::string& path, const std::vector<FileRead>& filesRead);
    ~OutputFile();

    OutputFile (const OutputFile&) = delete;
    OutputFile& operator= (const OutputFile&) = delete;

    // Where the file's bytes go, until it is finished.
    juce::OutputStream& Stream();

    // Throws std::runtime_error, with the system's reason, when something
    // written failed.
    void ThrowIfWriteFailed() const;

    // Writes the bytes, and finishes the file.
    void Write (const juce::MemoryBlock& bytes);

    // Makes sure that all that was written is on disk; nothing more can be
    // written. Throws std::runtime_error when any of it failed. Once is
    // enough: again, it does nothing.
    void Finish();

    // Puts the finished file in place of the target: by a rename, or, where
    // the target cannot be replaced (a mount of its own, a sticky folder, a
    // folder the user may not write) but may be written, by copying into it.
    // Throws std::runtime_error, with the system's reason, when it cannot.
    void Commit();

    // The file written, links followed.
    const juce::File& Target() const { return mTarget; }

private:
    [[noreturn]] void Refuse (const std::string& why) const;
    [[noreturn]] void Fail (int error) const;
    int TemporaryFolder() const { return mElsewhere.IsOpen() ? mElsewhere.Get() : mFolder.Get(); }
    void MakeTemporary();
    std::string NameTemporarily (const std::function<bool (const std::string&)>& make);
    bool LinkAs (const std::string& name) const;
    void TakeOwnerAndModeOf (const std::optional<struct stat>& replaced) const;
    void CopyIntoTarget() const;
    void SyncFolder() const;
    void ForgetTemporaryName();

    const std::string mPath; // as the user gave it
    juce::File mTarget;
    std::string mName;       // the target's, in its folder
    FileDescriptor mFolder;  // the target's
    FileDescriptor mElsewhere; // the folder the file is written in, when it cannot be the target's
    FileDescriptor mFile;    // the file being written
    std::optional<std::string> mTemporaryName; // where the file system has no unnamed files
    std::optional<RemovedIfInterrupted> mRemovedIfInterrupted;
    std::unique_ptr<DescriptorOutputStream> mStream;
    bool mFinished = false, mCommitted = false;
};

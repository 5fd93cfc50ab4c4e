// A file the command writes, the whole of its life. The path is checked
// first, so that an output that must not or cannot be written is refused
// before any work is done, with the system's reason. The file is then
// written where it has no name yet, beside the target, made as open makes a
// new file there (or, where the target's folder takes no new file, in
// TMPDIR). Once it is whole and on disk, Prepare decides how it will take
// the target's place and readies that without touching the target, and
// Commit puts it there. However the process ends before Commit, nothing is
// left behind and the target keeps its bytes.

#pragma once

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

    // Throws std::runtime_error when the path is empty or ends in a
    // separator, names one of the files read (by any path or link), exists
    // as anything but a regular file that can be written at any offset, is a
    // link to nothing, lies where no file can be made, or names a file the
    // user may not write. A link to another file is written through, not
    // replaced.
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

    // Decides, once the file is finished, how it takes the target's place
    // (the rule is RouteTo's) and readies that, touching no target: the new
    // file given the old one's owner, mode and attributes to be renamed over
    // it, or the old file opened and its space claimed to be written into.
    // A target that appeared meanwhile is checked as the path was. Throws
    // std::runtime_error, with the reason, when the file cannot be put in place.
    void Prepare();

    // Whether the prepared file is written into the target, which can fail
    // midway, where a rename cannot.
    bool WritesIntoTarget() const;

    // Puts the prepared file in place, its bytes and name on disk. Throws
    // std::runtime_error saying what became of the target when it cannot.
    void Commit();

    // The path as the user gave it.
    const std::string& Path() const { return mPath; }

    // The file written, links followed.
    const juce::File& Target() const { return mTarget; }

    // The file found at the target when the path was checked; none when
    // there was none.
    const std::optional<struct stat>& Replaced() const { return mReplaced; }

private:
    // How the finished file takes the target's place.
    enum class Route
    {
        name,     // a new file: it is given the target's name
        rename,   // renamed over the old file
        writeInto // its bytes written into the old file itself
    };

    // A file at the target, checked, and open to be written.
    struct Existing
    {
        struct stat info;
        FileDescriptor file;
        bool isLink; // the name is a link to it
    };

    [[noreturn]] void Refuse (const std::string& why) const;
    [[noreturn]] void Fail (int error) const;
    [[noreturn]] void FailWritingTemporary (int error) const;
    [[noreturn]] void FailWritingInto (int error, bool touched) const;
    std::optional<Existing> CheckTarget() const;
    Route RouteTo (const std::optional<Existing>& target) const;
    bool TakeOwnerModeAndAttributesOf (const Existing& target) const;
    void ClaimSpaceIn (const Existing& target) const;
    int TemporaryFolder() const { return mElsewhere.IsOpen() ? mElsewhere.Get() : mFolder.Get(); }
    void MakeTemporary (mode_t mode);
    std::string NameTemporarily (const std::function<bool (const std::string&)>& make);
    bool LinkAs (const std::string& name) const;
    void GiveName();
    void RenameOverTarget();
    void WriteIntoTarget() const;
    void SyncFolder() const;
    void ForgetTemporaryName();

    const std::string mPath; // as the user gave it
    const std::vector<FileRead> mFilesRead;
    juce::File mTarget;
    std::string mName;       // the target's, in its folder
    FileDescriptor mFolder;  // the target's
    std::optional<struct stat> mReplaced;
    FileDescriptor mElsewhere; // the folder the file is written in, when it cannot be the target's
    std::string mElsewherePath; // empty while the file is written beside the target
    int mFolderRefusal = 0;  // why the target's folder takes no new file, then
    FileDescriptor mFile;    // the file being written
    std::optional<std::string> mTemporaryName; // where the file system has no unnamed files, or to be renamed
    std::optional<RemovedIfInterrupted> mRemovedIfInterrupted;
    std::unique_ptr<DescriptorOutputStream> mStream;
    std::optional<Route> mRoute; // once prepared
    FileDescriptor mTargetFile;  // the old file, to be written into
    bool mFinished = false, mCommitted = false;
};

#include "OutputFile.h"

#include "CommandLineFiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace
{
bool IsFile (const struct stat& info, const std::string& path)
{
    struct stat other {};
    return ::stat (path.c_str(), &other) == 0 && other.st_dev == info.st_dev && other.st_ino == info.st_ino;
}

std::string SystemReason (int error)
{
    return std::strerror (error);
}

// The mode a new file gets: what open gives a file created with 0666. The
// mask can only be read by setting it; it is read once, when the first
// output is checked, before the plug-in starts any thread that might make
// a file meanwhile.
mode_t NewFileMode()
{
    static const mode_t mode = [] {
        const mode_t mask = ::umask (0);
        ::umask (mask);
        return mode_t (0666 & ~mask);
    }();
    return mode;
}

// Where temporary files go when the target's folder takes none.
std::string FolderForTemporaryFiles()
{
    const char* const folder = std::getenv ("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// A name no file of the folder is likely to have, short enough for any
// file system, so that it never limits the target's.
std::string TemporaryName()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    auto& random = juce::Random::getSystemRandom();
    std::string name = ".aax_render-";
    for (int i = 0; i < 8; ++i)
        name += letters[random.nextInt (int (sizeof (letters) - 1))];
    return name;
}

bool IsMissingUnnamedFiles (int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// What keeps a rename from replacing a file the user may yet write: a
// mount of its own, another file system, a sticky folder's rule.
bool IsRenameRefusal (int error)
{
    return error == EBUSY || error == EXDEV || error == EPERM || error == EACCES;
}

struct SystemError
{
    int error;
};
} // namespace

OutputFile::OutputFile (const std::string& path, const std::vector<FileRead>& filesRead)
    : mPath (path)
{
    // open refuses a path that ends in a separator: it names a folder.
    if (! path.empty() && path.back() == '/')
    {
        struct stat info {};
        if (::stat (path.c_str(), &info) == 0 && S_ISDIR (info.st_mode))
            Refuse ("is a folder");
        Refuse ("ends in /, so it names a folder, not a file; give the name of a file");
    }

    mTarget = ResolvedFileAt (path);
    const auto name = mTarget.getFullPathName().toStdString();
    struct stat info {};
    const bool exists = ::stat (name.c_str(), &info) == 0;
    if (exists)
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

    const auto folder = mTarget.getParentDirectory();
    if (! folder.isDirectory())
        Refuse ("cannot be written: there is no folder " + folder.getFullPathName().toStdString());
    mFolder = FileDescriptor (::open (folder.getFullPathName().toRawUTF8(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (! mFolder.IsOpen())
        Fail (errno);

    NewFileMode(); // read now, while the process has no other thread
    mName = mTarget.getFileName().toStdString();
    if (const auto longest = ::fpathconf (mFolder.Get(), _PC_NAME_MAX); longest > 0 && long (mName.size()) > longest)
        Fail (ENAMETOOLONG);

    // As open would tell, before any work is done.
    if (exists && ! FileDescriptor (::openat (mFolder.Get(), mName.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY)).IsOpen())
        Fail (errno);

    try
    {
        MakeTemporary();
    }
    catch (const SystemError& refused)
    {
        // A file the user may write in a folder the user may not: written
        // elsewhere, and copied into it.
        if (! exists || (refused.error != EACCES && refused.error != EPERM && refused.error != EROFS))
            Fail (refused.error);
        mElsewhere = FileDescriptor (::open (FolderForTemporaryFiles().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        try
        {
            if (! mElsewhere.IsOpen())
                throw SystemError { errno };
            MakeTemporary();
        }
        catch (const SystemError&)
        {
            Fail (refused.error);
        }
    }
    mStream = std::make_unique<DescriptorOutputStream> (mFile.Get());
}

OutputFile::~OutputFile()
{
    mStream.reset();
    if (mTemporaryName)
        ::unlinkat (TemporaryFolder(), mTemporaryName->c_str(), 0);
    ForgetTemporaryName();
}

void OutputFile::Refuse (const std::string& why) const
{
    throw std::runtime_error (mPath + ": " + why);
}

void OutputFile::Fail (int error) const
{
    Refuse ("cannot be written: " + SystemReason (error));
}

// A file of no name in the folder; where its file system has none, a named
// one, removed by any signal that ends the process. Throws SystemError.
void OutputFile::MakeTemporary()
{
    mFile = FileDescriptor (::openat (TemporaryFolder(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (mFile.IsOpen())
        return;
    if (! IsMissingUnnamedFiles (errno))
        throw SystemError { errno };

    mTemporaryName = NameTemporarily ([this] (const std::string& name) {
        mFile = FileDescriptor (::openat (TemporaryFolder(), name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600));
        return mFile.IsOpen();
    });
}

// Makes a file of a temporary name with `make`, which answers false with
// errno set when it cannot; the name is kept from signals from before the
// file exists. Throws SystemError.
std::string OutputFile::NameTemporarily (const std::function<bool (const std::string&)>& make)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto name = TemporaryName();
        mRemovedIfInterrupted.emplace (TemporaryFolder(), name);
        if (make (name))
            return name;
        const int error = errno;
        mRemovedIfInterrupted.reset();
        if (error != EEXIST)
            throw SystemError { error };
    }
    throw SystemError { EEXIST };
}

void OutputFile::ForgetTemporaryName()
{
    mTemporaryName.reset();
    mRemovedIfInterrupted.reset();
}

juce::OutputStream& OutputFile::Stream()
{
    if (mFinished)
        throw std::logic_error (mPath + ": written after it was finished");
    return *mStream;
}

void OutputFile::ThrowIfWriteFailed() const
{
    if (mStream->Error() != 0)
        Fail (mStream->Error());
}

void OutputFile::Write (const juce::MemoryBlock& bytes)
{
    Stream().write (bytes.getData(), bytes.getSize());
    Finish();
}

void OutputFile::Finish()
{
    if (mFinished)
        return;
    mStream->flush();
    ThrowIfWriteFailed();
    if (::fsync (mFile.Get()) != 0)
        Fail (errno);
    mFinished = true;
}

// Gives the unnamed file the name in the target's folder; false, with errno
// set, when it cannot (EEXIST: a file has the name).
bool OutputFile::LinkAs (const std::string& name) const
{
    const auto self = "/proc/self/fd/" + std::to_string (mFile.Get());
    if (::linkat (AT_FDCWD, self.c_str(), mFolder.Get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    // Without /proc, the call that needs a privilege.
    return errno == ENOENT && ::linkat (mFile.Get(), "", mFolder.Get(), name.c_str(), AT_EMPTY_PATH) == 0;
}

// The replaced file's owner and group, where the process may give them,
// and its mode; a new file's mode as open would make it.
void OutputFile::TakeOwnerAndModeOf (const std::optional<struct stat>& replaced) const
{
    if (! replaced)
    {
        ::fchmod (mFile.Get(), NewFileMode());
        return;
    }
    if (::fchown (mFile.Get(), replaced->st_uid, replaced->st_gid) != 0)
        ::fchown (mFile.Get(), uid_t (-1), replaced->st_gid);
    ::fchmod (mFile.Get(), replaced->st_mode & 07777);
}

void OutputFile::Commit()
{
    if (! mFinished || mCommitted)
        throw std::logic_error (mPath + (mCommitted ? ": committed twice" : ": committed before it was finished"));
    mCommitted = true;

    if (mElsewhere.IsOpen())
    {
        CopyIntoTarget();
        return;
    }

    struct stat info {};
    std::optional<struct stat> replaced;
    if (::fstatat (mFolder.Get(), mName.c_str(), &info, 0) == 0)
        replaced = info;
    TakeOwnerAndModeOf (replaced);

    // A new file takes its name at once, and replaces nothing made meanwhile.
    if (! replaced && ! mTemporaryName)
    {
        if (LinkAs (mName))
        {
            SyncFolder();
            return;
        }
        if (errno != EEXIST)
            Fail (errno);
        if (::fstatat (mFolder.Get(), mName.c_str(), &info, 0) == 0)
            TakeOwnerAndModeOf (info);
    }

    try
    {
        if (! mTemporaryName)
            mTemporaryName = NameTemporarily ([this] (const std::string& name) { return LinkAs (name); });
    }
    catch (const SystemError& error)
    {
        Fail (error.error);
    }

    const int renamed = ::renameat (mFolder.Get(), mTemporaryName->c_str(), mFolder.Get(), mName.c_str());
    const int error = errno;
    if (renamed != 0)
        ::unlinkat (mFolder.Get(), mTemporaryName->c_str(), 0);
    ForgetTemporaryName();

    if (renamed == 0)
    {
        SyncFolder();
        return;
    }
    if (! IsRenameRefusal (error))
        Fail (error);
    CopyIntoTarget();
}

// The file's new name on disk, as the file itself is.
void OutputFile::SyncFolder() const
{
    if (const FileDescriptor folder (::openat (mFolder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)); folder.IsOpen())
        ::fsync (folder.Get());
}

// Writes the finished file's bytes into the target itself, which keeps its
// owner, mode and links. The space is claimed first, so that a full disk
// leaves the target as it was.
void OutputFile::CopyIntoTarget() const
{
    const FileDescriptor target (::openat (mFolder.Get(), mName.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (! target.IsOpen())
        Fail (errno);

    struct stat info {};
    if (::fstat (mFile.Get(), &info) != 0)
        Fail (errno);
    const off_t size = info.st_size;
    if (size > 0 && ::fallocate (target.Get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
        Fail (errno);

    std::vector<char> buffer (1 << 20);
    for (off_t done = 0; done < size;)
    {
        const auto got = ::pread (mFile.Get(), buffer.data(), buffer.size(), done);
        if (got <= 0)
        {
            if (got < 0 && errno == EINTR)
                continue;
            Fail (got < 0 ? errno : EIO);
        }
        for (ssize_t written = 0; written < got;)
        {
            const auto put = ::pwrite (target.Get(), buffer.data() + written, size_t (got - written), done + written);
            if (put < 0)
            {
                if (errno == EINTR)
                    continue;
                Fail (errno);
            }
            written += put;
        }
        done += got;
    }
    if (::ftruncate (target.Get(), size) != 0 || ::fsync (target.Get()) != 0)
        Fail (errno);
}

// A file the command writes: checked, written where it has no name, made
// ready to take the target's place, and put there by a rename or by
// writing into the old file, as RouteTo's rule decides.

#include "OutputFile.h"

#include "CommandLineFiles.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <stdexcept>
#include <sys/statvfs.h>
#include <sys/xattr.h>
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

struct SystemError
{
    int error;
};

// Every extended attribute of the open file, by name; none when they cannot
// all be read.
std::optional<std::map<std::string, std::string>> AttributesOf (int file)
{
    std::map<std::string, std::string> attributes;
    std::string names;
    for (ssize_t size = 0;;)
    {
        names.resize (size_t (size));
        size = ::flistxattr (file, names.data(), names.size());
        if (size >= 0 && size_t (size) <= names.size())
        {
            names.resize (size_t (size));
            break;
        }
        if (size < 0 && errno == ENOTSUP)
            return attributes; // a file system without them
        if (size < 0 && errno != ERANGE)
            return std::nullopt;
        size = ::flistxattr (file, nullptr, 0); // the names grew meanwhile
        if (size < 0)
            return std::nullopt;
    }

    for (size_t start = 0; start < names.size(); start = names.find ('\0', start) + 1)
    {
        const std::string name = names.c_str() + start;
        std::string value;
        for (ssize_t size = 0;;)
        {
            value.resize (size_t (size));
            size = ::fgetxattr (file, name.c_str(), value.data(), value.size());
            if (size >= 0 && size_t (size) <= value.size())
            {
                value.resize (size_t (size));
                break;
            }
            if ((size < 0 && errno != ERANGE) || (size = ::fgetxattr (file, name.c_str(), nullptr, 0)) < 0)
                return std::nullopt;
        }
        attributes.emplace (name, value);
    }
    return attributes;
}

// Whether the open file is mounted on its own, as a container's bind mount
// of a single file is: a rename over its name cannot replace it.
bool IsMountOfItsOwn (int file, const struct stat& folder)
{
    struct statx about {};
    if (::statx (file, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS, &about) == 0
        && (about.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0)
        return (about.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    // A kernel that cannot tell: at least another file system's.
    struct stat info {};
    return ::fstat (file, &info) != 0 || info.st_dev != folder.st_dev;
}

int Retried (const std::function<int()>& call)
{
    int result = 0;
    while ((result = call()) != 0 && errno == EINTR)
    {
    }
    return result;
}
} // namespace

OutputFile::OutputFile (const std::string& path, const std::vector<FileRead>& filesRead)
    : mPath (path), mFilesRead (filesRead)
{
    if (path.empty())
        throw std::runtime_error ("an empty name was given for a file to write; give the name of a file");

    // open refuses a path that ends in a separator: it names a folder.
    if (path.back() == '/')
    {
        struct stat info {};
        if (::stat (path.c_str(), &info) == 0 && S_ISDIR (info.st_mode))
            Refuse ("is a folder");
        Refuse ("ends in /, so it names a folder, not a file; give the name of a file");
    }

    mTarget = ResolvedFileAt (path);
    const auto folder = mTarget.getParentDirectory().getFullPathName().toStdString();
    mFolder = FileDescriptor (::open (folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (! mFolder.IsOpen())
    {
        if (errno == ENOENT || errno == ENOTDIR)
            Refuse ("cannot be written: there is no folder " + folder);
        Fail (errno);
    }

    NewFileMode(); // read now, while the process has no other thread
    mName = mTarget.getFileName().toStdString();
    if (const auto longest = ::fpathconf (mFolder.Get(), _PC_NAME_MAX); longest > 0 && long (mName.size()) > longest)
        Fail (ENAMETOOLONG);

    if (const auto existing = CheckTarget())
        mReplaced = existing->info;

    try
    {
        // Named for a file that is there, it shows nothing to others before it takes the old one's mode.
        MakeTemporary (mReplaced ? 0600 : 0666);
    }
    catch (const SystemError& refused)
    {
        // A file the user may write in a folder the user may not: written
        // elsewhere, and into it.
        if (! mReplaced || (refused.error != EACCES && refused.error != EPERM && refused.error != EROFS))
            Fail (refused.error);
        mFolderRefusal = refused.error;
        mElsewherePath = FolderForTemporaryFiles();
        mElsewhere = FileDescriptor (::open (mElsewherePath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        try
        {
            if (! mElsewhere.IsOpen())
                throw SystemError { errno };
            MakeTemporary (0600);
        }
        catch (const SystemError& error)
        {
            FailWritingTemporary (error.error);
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

// The file is written first in TMPDIR where its folder takes no new file:
// a failure there is TMPDIR's.
void OutputFile::FailWritingTemporary (int error) const
{
    if (mElsewherePath.empty())
        Fail (error);
    const bool named = std::getenv ("TMPDIR") != nullptr && *std::getenv ("TMPDIR") != '\0';
    Refuse ("its folder takes no new file (" + SystemReason (mFolderRefusal) + "), and it cannot be written first in "
            + (named ? "TMPDIR (" + mElsewherePath + ")" : mElsewherePath + " (TMPDIR is not set)") + ": "
            + SystemReason (error));
}

// Once the first byte went into the old file, it no longer holds what it did.
void OutputFile::FailWritingInto (int error, bool touched) const
{
    if (touched)
        Refuse ("was partly overwritten when writing into it failed: " + SystemReason (error));
    Fail (error);
}

// The file at the target, checked as the constructor says, and open to be
// written; none when there is none.
std::optional<OutputFile::Existing> OutputFile::CheckTarget() const
{
    struct stat info {};
    if (::fstatat (mFolder.Get(), mName.c_str(), &info, 0) != 0)
    {
        // Such as a loop of links, or a folder that cannot be entered.
        if (errno != ENOENT)
            Fail (errno);
        if (::fstatat (mFolder.Get(), mName.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK (info.st_mode))
            Refuse ("is a link to a file that does not exist");
        return std::nullopt;
    }

    if (S_ISDIR (info.st_mode))
        Refuse ("is a folder");
    if (! S_ISREG (info.st_mode))
        Refuse ("is not a regular file (a device, pipe or socket); give the name of a file to write");
    // The same file by any name: another path, a link, a hard link.
    for (const auto& read : mFilesRead)
        if (IsFile (info, FileAt (read.path).getFullPathName().toStdString()))
            Refuse ("is " + read.role + "; give another name for the output");

    // As open would tell. Written into, it is written at offsets, which a
    // file such as /proc/self/comm takes none of.
    FileDescriptor file (::openat (mFolder.Get(), mName.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (! file.IsOpen() || ::pwrite (file.Get(), "", 0, 0) != 0)
        Fail (errno);

    struct stat name {};
    const bool isLink = ::fstatat (mFolder.Get(), mName.c_str(), &name, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK (name.st_mode);
    return Existing { info, std::move (file), isLink };
}

// A file of no name in the folder, made as open makes a new file there
// (the folder's default ACL, or the umask); where its file system has no
// such files, a named one of `mode`, removed by any signal that ends the
// process. Throws SystemError.
void OutputFile::MakeTemporary (mode_t mode)
{
    mFile = FileDescriptor (::openat (TemporaryFolder(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
    if (mFile.IsOpen())
        return;
    if (! IsMissingUnnamedFiles (errno))
        throw SystemError { errno };

    mTemporaryName = NameTemporarily ([this, mode] (const std::string& name) {
        mFile = FileDescriptor (::openat (TemporaryFolder(), name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, mode));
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
        FailWritingTemporary (mStream->Error());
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
    if (Retried ([this] { return ::fsync (mFile.Get()); }) != 0)
        FailWritingTemporary (errno);
    mFinished = true;
}

// The rule for how a finished file takes the target's place, as careful
// editors keep it. A new file is given the target's name as it was made,
// as open makes a file there. An old file is replaced by renaming the new
// one over it only when nothing but its bytes changes that way: the old
// file has no other name (a hard link would go on naming the old bytes),
// its name is neither a link to it nor a mount of its own, the new file
// lies in its folder, the folder's sticky bit lets the user replace it, and
// the new file could be given its owner, group, mode and every extended
// attribute (its ACL is one). In every other case the new bytes are written
// into the old file itself, which keeps all of these.
OutputFile::Route OutputFile::RouteTo (const std::optional<Existing>& target) const
{
    if (! target)
        return Route::name;

    const auto& old = target->info;
    struct stat folder {};
    const uid_t user = ::geteuid();
    const bool stickyAllows = ::fstat (mFolder.Get(), &folder) == 0
                              && ((folder.st_mode & S_ISVTX) == 0 || user == 0 || user == old.st_uid || user == folder.st_uid);
    const bool replaceable = old.st_nlink == 1 && ! target->isLink && ! IsMountOfItsOwn (target->file.Get(), folder)
                             && ! mElsewhere.IsOpen() && stickyAllows;
    return replaceable && TakeOwnerModeAndAttributesOf (*target) ? Route::rename : Route::writeInto;
}

// Gives the new file the old one's owner, group, extended attributes (the
// ACL among them) and mode, no more and no fewer; false when any of it
// cannot be given.
bool OutputFile::TakeOwnerModeAndAttributesOf (const Existing& target) const
{
    const int file = mFile.Get();
    const auto& old = target.info;
    // The owner first, as a change of owner clears the set-ID bits the mode
    // then sets; the mode last, as setting an ACL sets the mode's group bits
    // from the ACL's mask, which a plain mode would take for the group's.
    if (::fchown (file, old.st_uid, old.st_gid) != 0)
        return false;

    const auto oldAttributes = AttributesOf (target.file.Get()), newAttributes = AttributesOf (file);
    if (! oldAttributes || ! newAttributes)
        return false;
    // Such as the ACL a folder's default ACL gave the new file.
    for (const auto& [name, value] : *newAttributes)
        if (oldAttributes->count (name) == 0 && ::fremovexattr (file, name.c_str()) != 0)
            return false;
    for (const auto& [name, value] : *oldAttributes)
        if (::fsetxattr (file, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;

    if (::fchmod (file, old.st_mode & 07777) != 0)
        return false;
    // Some file systems let a change pass without making it, as a FUSE
    // mount that ignores chmod does.
    struct stat made {};
    return ::fstat (file, &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid && made.st_mode == old.st_mode;
}

void OutputFile::Prepare()
{
    if (! mFinished || mRoute)
        throw std::logic_error (mPath + (mRoute ? ": prepared twice" : ": prepared before it was finished"));

    auto target = CheckTarget();
    // The old file is gone, and the folder takes no new file.
    if (! target && mElsewhere.IsOpen())
        Refuse ("cannot be written: " + SystemReason (mFolderRefusal));

    mRoute = RouteTo (target);
    switch (*mRoute)
    {
        case Route::name:
            // Made for a file since removed: given what a new file gets.
            if (mTemporaryName && mReplaced)
                ::fchmod (mFile.Get(), NewFileMode());
            break;
        case Route::rename:
            try
            {
                if (! mTemporaryName)
                    mTemporaryName = NameTemporarily ([this] (const std::string& name) { return LinkAs (name); });
            }
            catch (const SystemError& error)
            {
                Fail (error.error);
            }
            break;
        case Route::writeInto:
            ClaimSpaceIn (*target);
            mTargetFile = std::move (target->file);
            break;
    }
}

bool OutputFile::WritesIntoTarget() const
{
    return mRoute == Route::writeInto;
}

// Makes sure the old file can take the new bytes, so that a full disk
// leaves it as it was: the space is claimed where the file system can, and
// the free space compared with what the write adds where it cannot.
void OutputFile::ClaimSpaceIn (const Existing& target) const
{
    struct stat made {};
    if (::fstat (mFile.Get(), &made) != 0)
        Fail (errno);
    if (made.st_size == 0)
        return;
    if (Retried ([&] { return ::fallocate (target.file.Get(), FALLOC_FL_KEEP_SIZE, 0, made.st_size); }) == 0)
        return;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        Fail (errno);

    struct statvfs disk {};
    if (::fstatvfs (target.file.Get(), &disk) != 0)
        return; // nothing to compare with
    const uint64_t block = disk.f_frsize > 0 ? disk.f_frsize : 512;
    const uint64_t needed = (uint64_t (made.st_size) + block - 1) / block * block;
    const uint64_t held = uint64_t (target.info.st_blocks) * 512;
    if (needed > held && needed - held > uint64_t (disk.f_bavail) * block)
        Fail (ENOSPC);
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

void OutputFile::Commit()
{
    if (! mRoute || mCommitted)
        throw std::logic_error (mPath + (mCommitted ? ": committed twice" : ": committed before it was prepared"));
    mCommitted = true;

    switch (*mRoute)
    {
        case Route::name:
            GiveName();
            SyncFolder();
            break;
        case Route::rename:
            RenameOverTarget();
            SyncFolder();
            break;
        case Route::writeInto:
            WriteIntoTarget();
            break;
    }
}

// A new file takes its name, and replaces nothing made meanwhile.
void OutputFile::GiveName()
{
    bool named = false;
    if (! mTemporaryName)
        named = LinkAs (mName);
    else
    {
        named = ::renameat2 (mFolder.Get(), mTemporaryName->c_str(), mFolder.Get(), mName.c_str(), RENAME_NOREPLACE) == 0;
        // A file system that cannot promise it.
        if (! named && errno == EINVAL)
            named = ::renameat (mFolder.Get(), mTemporaryName->c_str(), mFolder.Get(), mName.c_str()) == 0;
    }
    if (! named && errno == EEXIST)
        Refuse ("was not written: a file of that name was made meanwhile, and was left as it is");
    if (! named)
        Fail (errno);
    ForgetTemporaryName();
}

void OutputFile::RenameOverTarget()
{
    if (::renameat (mFolder.Get(), mTemporaryName->c_str(), mFolder.Get(), mName.c_str()) != 0)
        Fail (errno);
    ForgetTemporaryName();
}

// The file's name on disk, as the file itself is.
void OutputFile::SyncFolder() const
{
    // A folder the user may not read cannot be synced.
    const FileDescriptor folder (::openat (mFolder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen() && Retried ([&] { return ::fsync (folder.Get()); }) != 0 && errno != EINVAL)
        Refuse ("is in place, but its name may not be on disk yet: " + SystemReason (errno));
}

// Writes the finished file's bytes into the old file, whose space was
// claimed when it was prepared.
void OutputFile::WriteIntoTarget() const
{
    struct stat made {};
    if (::fstat (mFile.Get(), &made) != 0)
        Fail (errno);
    const off_t size = made.st_size;
    const int target = mTargetFile.Get();

    std::vector<char> buffer (1 << 20);
    for (off_t done = 0; done < size;)
    {
        const auto got = ::pread (mFile.Get(), buffer.data(), buffer.size(), done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            FailWritingInto (got < 0 ? errno : EIO, done > 0);
        for (ssize_t written = 0; written < got;)
        {
            const auto put = ::pwrite (target, buffer.data() + written, size_t (got - written), done + written);
            if (put < 0 && errno != EINTR)
                FailWritingInto (errno, true);
            written += std::max (put, ssize_t (0));
        }
        done += got;
    }
    if (::ftruncate (target, size) != 0 || Retried ([&] { return ::fsync (target); }) != 0)
        FailWritingInto (errno, true);
}

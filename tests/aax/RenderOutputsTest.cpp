// The files the run command writes, as the user's system lets it: an output
// the user may not write refused before any work, a replaced file changed
// in nothing but its bytes and a new one made as any new file is there,
// as sox leaves them, every file ready before any is put in place, and
// nothing left behind however the process ends.

#include "SpawnedRender.h"
#include "WavBytes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iomanip>
#include <map>
#include <sstream>
#include <sys/mount.h>
#include <sys/xattr.h>

namespace
{
constexpr uid_t nobody = 65534;

// A command run by the shell, quietly; false when it fails.
bool Shell (const std::string& command)
{
    return std::system ((command + " >/dev/null 2>&1").c_str()) == 0;
}

// What a file is besides its bytes, all that a rename could change: owner,
// group, mode, links, and extended attributes (the ACL among them).
std::string Metadata (const juce::File& file)
{
    const auto path = file.getFullPathName().toStdString();
    struct stat info {};
    if (stat (path.c_str(), &info) != 0)
        return "no file";
    std::ostringstream text;
    text << "owner " << info.st_uid << ", group " << info.st_gid << ", mode " << std::oct << (info.st_mode & 07777)
         << std::dec << ", " << info.st_nlink << " link(s), attributes {";
    std::string names (65536, '\0');
    names.resize (size_t (std::max (listxattr (path.c_str(), names.data(), names.size()), ssize_t (0))));
    std::map<std::string, std::string> attributes;
    for (size_t start = 0; start < names.size(); start = names.find ('\0', start) + 1)
    {
        std::string value (65536, '\0');
        value.resize (size_t (std::max (getxattr (path.c_str(), names.c_str() + start, value.data(), value.size()), ssize_t (0))));
        attributes[names.c_str() + start] = value;
    }
    for (const auto& [name, value] : attributes)
    {
        text << ' ' << name << '=';
        for (const unsigned char byte : value)
            text << std::hex << std::setw (2) << std::setfill ('0') << int (byte) << std::dec;
    }
    text << " }";
    return text.str();
}

const SpawnProgram sox { { "sox" }, {} };

class RenderOutputs : public RenderCommand
{
protected:
    void SetUp() override
    {
        RenderCommand::SetUp();
        WriteWav (Path ("in.wav"), 1, 48000.0, 4800);
    }

    void TearDown() override
    {
        Unmount();
        RenderCommand::TearDown();
    }

    // The render's command line into `output`, short and without a tail.
    std::vector<std::string> Rendering (const std::string& output, const char* input = "in.wav") const
    {
        return { "--input", Path (input).getFullPathName().toStdString(), "--output", output, "--tail", "0", "-q" };
    }

    // The bytes a render of the input gives.
    std::string Rendered (const char* input = "in.wav")
    {
        SpawnedRender render (Rendering (Path ("reference.wav").getFullPathName().toStdString(), input));
        EXPECT_EQ (Ending (render.Wait()), "exit 0") << render.Output();
        const auto bytes = Bytes (Path ("reference.wav"));
        Path ("reference.wav").deleteFile();
        return bytes;
    }

    juce::File MakeFolder (const char* name, uid_t owner, mode_t mode) const
    {
        const auto made = Path (name);
        made.createDirectory();
        EXPECT_EQ (chown (made.getFullPathName().toRawUTF8(), owner, owner), 0);
        EXPECT_EQ (chmod (made.getFullPathName().toRawUTF8(), mode), 0);
        return made;
    }

    void MakeFile (const juce::File& file, const std::string& bytes, uid_t owner, mode_t mode) const
    {
        file.replaceWithData (bytes.data(), bytes.size());
        EXPECT_EQ (chown (file.getFullPathName().toRawUTF8(), owner, owner), 0);
        EXPECT_EQ (chmod (file.getFullPathName().toRawUTF8(), mode), 0);
    }

    static std::string Bytes (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
    }

    // The names in a folder, sorted, hidden ones too; with `extra`.
    static std::vector<std::string> Names (const juce::File& in, const std::string& extra = {})
    {
        std::vector<std::string> names;
        for (const auto& file : in.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.push_back (file.getFileName().toStdString());
        if (! extra.empty() && std::find (names.begin(), names.end(), extra) == names.end())
            names.push_back (extra);
        std::sort (names.begin(), names.end());
        return names;
    }

    // Mounts for the test, taken away after it; false when the machine refuses.
    bool Mount (const std::string& command, const juce::File& at)
    {
        if (! Shell (command))
            return false;
        mounts.push_back (at.getFullPathName().toStdString());
        return true;
    }

    // Takes away the test's mounts, the last first.
    void Unmount()
    {
        for (auto mount = mounts.rbegin(); mount != mounts.rend(); ++mount)
            umount2 (mount->c_str(), MNT_DETACH);
        mounts.clear();
    }

    // A FUSE mirror of the folder `plain` at `mirror` (made here), with
    // bindfs's options; false when the machine refuses.
    bool MountMirror (const char* plain, const char* mirror, const std::string& options = {})
    {
        Path (mirror).createDirectory();
        return geteuid() == 0 && Mount ("bindfs " + options + " " + Quoted (plain) + " " + Quoted (mirror), Path (mirror));
    }

    // A file system of 64 KiB at `name` (made here); false when the machine refuses.
    bool MountSmallDisk (const char* name)
    {
        Path (name).createDirectory();
        return geteuid() == 0 && Mount ("mount -t tmpfs -o size=64k tmpfs " + Quoted (name), Path (name));
    }

    // Fills the disk the file is on to the last byte.
    static void FillUp (const juce::File& filler)
    {
        const std::string block (4096, 'x');
        FILE* file = std::fopen (filler.getFullPathName().toRawUTF8(), "w");
        ASSERT_NE (file, nullptr);
        while (std::fwrite (block.data(), 1, block.size(), file) == block.size() && std::fflush (file) == 0)
        {
        }
        std::fclose (file);
    }

    std::vector<std::string> mounts;
};

// The reason a user switch cannot be tested here, or empty.
std::string WhyNoOtherUser()
{
    if (geteuid() != 0)
        return "switching to another user needs root";

    // Root may yet lack the privilege, as in some containers.
    const pid_t child = fork();
    if (child == 0)
        _exit (setgroups (0, nullptr) == 0 && setgid (nobody) == 0 && setuid (nobody) == 0 ? 0 : 1);
    int status = 0;
    const bool switched = child > 0 && waitpid (child, &status, 0) == child && WIFEXITED (status) && WEXITSTATUS (status) == 0;
    return switched ? std::string() : "this machine does not let root switch to another user";
}

// The reason strace cannot make the renderer's system calls fail or wait
// here, or empty.
std::string WhyNoTracing()
{
    return Shell ("strace -f --seccomp-bpf -qq -o /dev/null -e trace=getpid -e inject=getpid:error=EIO true") ? std::string()
                                                                                 : "strace is missing, or this machine lets no process trace another";
}

// The renderer under strace, which makes `call` fail or wait as `injection` says.
SpawnProgram Traced (const std::string& call, const std::string& injection)
{
    // The leak checker would trace the process too, which a traced process cannot be.
    const char* const sanitizer = std::getenv ("ASAN_OPTIONS");
    return { { "strace", "-f", "--seccomp-bpf", "-qq", "-o", "/dev/null", "-e", "trace=" + call, "-e", "inject=" + call + ":" + injection,
               AAX_RENDER_PATH, VELMORA_BUNDLE_PATH },
             { "ASAN_OPTIONS=" + std::string (sanitizer != nullptr ? sanitizer : "") + ":detect_leaks=0" } };
}

// The command with every {} the quoted path of the file.
std::string For (std::string command, const juce::File& file)
{
    const auto quoted = "'" + file.getFullPathName().toStdString() + "'";
    for (auto at = command.find ("{}"); at != std::string::npos; at = command.find ("{}", at + quoted.size()))
        command.replace (at, 2, quoted);
    return command;
}
} // namespace

TEST_F (RenderOutputs, LeavesNoFileAndTheOldOutputWholeHoweverItEnds)
{
    WriteWav (Path ("long.wav"), 1, 48000.0, 30 * 48000);
    Write ("nan.wav", Riff (FormatChunk (3, 1, 48000, 32) + Chunk ("data", Float32 ({ 0.5f, std::nanf ("") }))));
    const auto output = Path ("out.wav").getFullPathName().toStdString();

    struct Case { const char* how; const char* input; SpawnSettings settings; int signal; const char* message; };
    const Case cases[] = {
        { "killed mid-render", "long.wav", {}, SIGKILL, nullptr },
        // The warning of the NaN goes to standard error before the file would be put in place.
        { "its messages' reader gone", "nan.wav", { {}, {}, {}, true }, 0, nullptr },
        { "past the file-size limit", "long.wav", { {}, rlim_t (1 << 20), {}, false }, 0,
          "out.wav: cannot be written: File too large" },
    };

    for (const auto& c : cases)
    {
        Write ("out.wav", "old bytes");
        SpawnedRender render (Rendering (output, c.input), c.settings);
        if (c.signal != 0)
        {
            ASSERT_TRUE (render.WaitUntilWriting (folder.getFile(), Path (c.input))) << c.how << ": the render never wrote";
            render.Signal (c.signal);
        }
        const auto ended = Ending (render.Wait());

        EXPECT_EQ (ended, c.signal != 0 ? "killed by signal " + std::to_string (c.signal) : "exit 1") << c.how << ":\n" << render.Output();
        EXPECT_NE (render.Output().find (c.message != nullptr ? c.message : ""), std::string::npos) << c.how << ":\n" << render.Output();
        EXPECT_EQ (Names (folder.getFile()), (std::vector<std::string> { "in.wav", "long.wav", "nan.wav", "out.wav" })) << c.how;
        EXPECT_EQ (Path ("out.wav").loadFileAsString(), "old bytes") << c.how;
    }
}

TEST_F (RenderOutputs, RefusesBeforeAnyWorkAnOutputTheUserMayNotWrite)
{
    if (const auto whyNot = WhyNoOtherUser(); ! whyNot.empty())
        GTEST_SKIP() << whyNot;

    MakeFolder ("own", nobody, 0755);
    MakeFile (Path ("own/readonly.wav"), "old bytes", nobody, 0444);
    MakeFolder ("sticky", 0, 01777);
    MakeFile (Path ("sticky/roots.wav"), "old bytes", 0, 0644);
    MakeFolder ("roots", 0, 0755);
    MakeFolder ("closed", 0, 0700);
    MakeFolder ("closed/sub", 0, 0777);

    for (const char* output : { "own/readonly.wav", "sticky/roots.wav", "roots/new.wav", "closed/sub/new.wav" })
    {
        const auto before = Names (Path (output).getParentDirectory());
        SpawnedRender render (Rendering (Path (output).getFullPathName().toStdString()), { nobody, {}, {}, false });
        EXPECT_EQ (Ending (render.Wait()), "exit 2") << output << ":\n" << render.Output();
        EXPECT_NE (render.Output().find (std::string (output) + ": cannot be written: Permission denied"), std::string::npos)
            << output << ":\n" << render.Output();
        EXPECT_EQ (Names (Path (output).getParentDirectory()), before) << output;
        EXPECT_TRUE (! Path (output).exists() || Path (output).loadFileAsString() == "old bytes") << output;
    }
}

TEST_F (RenderOutputs, ReplacesAFileKeepingItsModeAndOwnerWhereverTheUserMayWriteIt)
{
    if (const auto whyNot = WhyNoOtherUser(); ! whyNot.empty())
        GTEST_SKIP() << whyNot;

    const auto rendered = Rendered();
    MakeFolder ("own", nobody, 0755);
    MakeFile (Path ("own/private.wav"), "old bytes", nobody, 0600);
    MakeFile (Path ("own/theirs.wav"), "old bytes", nobody, 0640);
    MakeFolder ("sticky", 0, 01777);
    MakeFile (Path ("sticky/shared.wav"), "old bytes", 0, 0666);
    MakeFolder ("roots", 0, 0755);
    MakeFile (Path ("roots/mine.wav"), "old bytes", nobody, 0644);
    MakeFile (Path ("source.wav"), "old bytes", 0, 0644);
    MakeFile (Path ("mounted.wav"), "to be mounted over", 0, 0644);
    const bool mounted = Mount ("mount --bind " + Quoted ("source.wav") + " " + Quoted ("mounted.wav"), Path ("mounted.wav"));

    // Who renders, into which file; where the bytes land, with what owner and mode.
    struct Case { const char* output; std::optional<uid_t> user; const char* holder; uid_t owner; mode_t mode; mode_t umask = 022; };
    std::vector<Case> cases {
        { "own/private.wav", nobody, "own/private.wav", nobody, 0600 },
        { "own/theirs.wav", {}, "own/theirs.wav", nobody, 0640 },
        { "sticky/shared.wav", nobody, "sticky/shared.wav", 0, 0666 },   // a sticky folder's file of another user
        { "roots/mine.wav", nobody, "roots/mine.wav", nobody, 0644 },    // a folder the user may not write
        { "own/new.wav", nobody, "own/new.wav", nobody, 0640, 027 },
    };
    if (mounted)
        cases.push_back ({ "mounted.wav", {}, "source.wav", 0, 0644 }); // a file mounted on its own, as in a container
    else
        std::cout << "a file mounted on its own is not tried: the machine refuses mount --bind\n";

    for (const auto& c : cases)
    {
        const auto folderOf = Path (c.output).getParentDirectory();
        const auto expected = Names (folderOf, Path (c.output).getFileName().toStdString());

        SpawnedRender render (Rendering (Path (c.output).getFullPathName().toStdString()), { c.user, {}, c.umask, false });
        EXPECT_EQ (Ending (render.Wait()), "exit 0") << c.output << ":\n" << render.Output();

        struct stat info {};
        ASSERT_EQ (stat (Path (c.holder).getFullPathName().toRawUTF8(), &info), 0) << c.output;
        EXPECT_TRUE (Bytes (Path (c.holder)) == rendered) << c.output << ": " << c.holder << " does not hold the render";
        EXPECT_EQ (info.st_uid, c.owner) << c.output;
        EXPECT_EQ (info.st_mode & 07777, c.mode) << c.output << std::oct << ": mode " << (info.st_mode & 07777);
        EXPECT_EQ (Names (folderOf), expected) << c.output << ": a file was left beside it";
    }
}

TEST_F (RenderOutputs, TakesAPathAsWritten)
{
    Write ("keep.txt", "kept");
    const std::string longest (251, 'n'), tooLong (252, 'n');

    struct Case { std::string output; int exitCode; const char* message; };
    const Case cases[] = {
        { "keep.txt/", 2, "keep.txt/: ends in /, so it names a folder" },
        { "newdir/", 2, "newdir/: ends in /, so it names a folder" },
        { longest.substr (2) + ".wav", 0, nullptr },        // 253 characters
        { longest + ".wav", 0, nullptr },                   // 255, the most a file name holds
        { tooLong + ".wav", 2, ": cannot be written: File name too long" },
    };

    for (const auto& c : cases)
    {
        const auto before = Names (folder.getFile());
        // As written: a path object would drop the final separator.
        const auto output = "'" + folder.getFile().getFullPathName().toStdString() + "/" + c.output + "'";
        const auto outcome = RunRenderer ("--input " + Quoted ("in.wav") + " --tail 0 -q --output " + output);
        EXPECT_EQ (outcome.exitCode, c.exitCode) << c.output << ":\n" << outcome.output;
        if (c.message != nullptr)
        {
            EXPECT_NE (outcome.output.find (c.message), std::string::npos) << c.output << ":\n" << outcome.output;
            EXPECT_EQ (Names (folder.getFile()), before) << c.output;
        }
        else
            EXPECT_GT (Path (c.output.c_str()).getSize(), 4800 * 4) << c.output;
    }
    EXPECT_EQ (Path ("keep.txt").loadFileAsString(), "kept");
}

// Each case fills a disk that one of the files goes to: the WAV file, out.wav,
// keeps its old bytes, and so does a file written into.
TEST_F (RenderOutputs, PutsNoFileInPlaceUnlessEveryOneIsWrittenWhole)
{
    if (geteuid() != 0 || ! MountSmallDisk ("full"))
        GTEST_SKIP() << "a full disk cannot be made here: mounting a small tmpfs needs root";
    Unmount();

    const std::string oldWav (16384, 'o');
    struct Case { const char* what; std::function<bool()> setUp; std::string arguments; const char* message; const char* untouched; std::string bytes; };
    const Case cases[] = {
        { "a new preset on a full disk",
          [this] { return MountSmallDisk ("full"); },
          "--output " + Quoted ("out.wav") + " --save-preset " + Quoted ("full/p.preset"), "full/p.preset: cannot be written: No space left on device", "out.wav", "old bytes" },
        // Mounted on its own, the preset is written into; its new bytes were
        // written beside out.wav, with room to spare.
        { "a preset written into, on a full disk",
          [this] {
              Write ("bound.preset", "to be mounted over");
              return MountSmallDisk ("full") && Path ("full/p.preset").create().wasOk()
                     && Mount ("mount --bind " + Quoted ("full/p.preset") + " " + Quoted ("bound.preset"), Path ("bound.preset"));
          },
          "--output " + Quoted ("out.wav") + " --save-preset " + Quoted ("bound.preset"), "bound.preset: cannot be written: No space left on device", "full/p.preset", "" },
        // The WAV file needs a block more than it has, and the file system
        // cannot claim one.
        { "the WAV file written into, on a FUSE mount without fallocate short of a block",
          [&] {
              Write ("bound.wav", "to be mounted over");
              return MountSmallDisk ("full") && Path ("full/old.wav").replaceWithData (oldWav.data(), oldWav.size())
                     && MountMirror ("full", "mirror")
                     && Mount ("mount --bind " + Quoted ("mirror/old.wav") + " " + Quoted ("bound.wav"), Path ("bound.wav"));
          },
          "--output " + Quoted ("bound.wav"), "bound.wav: cannot be written: No space left on device", "full/old.wav", oldWav },
    };

    for (const auto& c : cases)
    {
        Write ("out.wav", "old bytes");
        if (! c.setUp())
        {
            std::cout << c.what << " is not tried: the machine refuses the mounts it needs (bindfs, /dev/fuse)\n";
            continue;
        }
        FillUp (Path ("full/filler"));
        const auto before = Names (folder.getFile());
        const auto beforeOnDisk = Names (Path ("full"));

        const auto outcome = RunRenderer ("--input " + Quoted ("in.wav") + " --tail 0 -q " + c.arguments);
        EXPECT_EQ (outcome.exitCode, 1) << c.what << ":\n" << outcome.output;
        EXPECT_NE (outcome.output.find (c.message), std::string::npos) << c.what << ":\n" << outcome.output;
        EXPECT_EQ (Path ("out.wav").loadFileAsString(), "old bytes") << c.what << ": the WAV file was put in place";
        EXPECT_TRUE (Bytes (Path (c.untouched)) == c.bytes) << c.what << ": " << c.untouched << " was changed";
        EXPECT_EQ (Names (folder.getFile()), before) << c.what;
        EXPECT_EQ (Names (Path ("full")), beforeOnDisk) << c.what;

        Unmount();
        for (const char* made : { "full", "mirror", "bound.wav", "bound.preset" })
            Path (made).deleteRecursively();
    }
}

// Where the file system has no files without a name (here a FUSE mirror of
// a folder), the output is written under a temporary name: every signal
// that ends the process takes it away first.
TEST_F (RenderOutputs, LeavesNoTemporaryFileOnAFileSystemWithoutUnnamedFiles)
{
    MakeFolder ("plain", 0, 0755);
    MakeFolder ("mirror", 0, 0755);
    // hard_remove: a file removed while open goes at once, not under a hidden name until it is closed.
    if (geteuid() != 0 || ! Mount ("bindfs -o hard_remove " + Quoted ("plain") + " " + Quoted ("mirror"), Path ("mirror")))
        GTEST_SKIP() << "no file system without unnamed files can be mounted here (bindfs, /dev/fuse and root are needed)";
    ASSERT_LT (open (Path ("mirror").getFullPathName().toRawUTF8(), O_TMPFILE | O_WRONLY, 0600), 0)
        << "the mirror takes unnamed files: it tests nothing";

    const auto output = Path ("mirror/out.wav").getFullPathName().toStdString();
    {
        SpawnedRender render (Rendering (output));
        ASSERT_EQ (Ending (render.Wait()), "exit 0") << render.Output();
    }
    const auto rendered = Bytes (Path ("plain/out.wav"));
    EXPECT_EQ (Names (Path ("plain")), std::vector<std::string> { "out.wav" });

    WriteWav (Path ("long.wav"), 1, 48000.0, 30 * 48000);
    for (const int signal : { SIGTERM, SIGUSR1, SIGALRM, SIGSEGV })
    {
        SpawnedRender render (Rendering (output, "long.wav"));
        ASSERT_TRUE (render.WaitUntilWriting (Path ("mirror"), {})) << "signal " << signal << ": the render never wrote";
        render.Signal (signal);
        const int status = render.Wait();

        EXPECT_FALSE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << "signal " << signal << " did not end the render";
        EXPECT_EQ (Names (Path ("plain")), std::vector<std::string> { "out.wav" }) << "signal " << signal;
        EXPECT_TRUE (Bytes (Path ("plain/out.wav")) == rendered) << "signal " << signal << " changed the old output";
    }
}

// Each case makes a file twice, one for the render and one for sox, which
// writes into it: whatever sox leaves of the file, the render leaves too,
// its bytes aside.
TEST_F (RenderOutputs, ChangesNothingButTheBytesOfAFileItReplaces)
{
    const auto rendered = Rendered();
    const auto whyNoOtherUser = WhyNoOtherUser();
    MakeFolder ("shared", 0, 0777);
    MakeFolder ("own", nobody, 0755);
    MakeFolder ("plain", 0, 0777);
    const bool mirrored = MountMirror ("plain", "mirror", "--chmod-ignore");

    struct Case { const char* what; const char* folder; std::optional<uid_t> user; uid_t owner; mode_t mode; const char* then; const char* madeIn = nullptr; };
    const Case cases[] = {
        { "root's file with an ACL and an extended attribute", "shared", {}, 0, 0640,
          "setfacl -m u:nobody:rw {} && setfattr -n user.tag -v x {}" },
        { "a file of two names (a hard link)", "shared", {}, 0, 0644, "ln {} {}.link" },
        { "root's 0666 file, as nobody", "shared", nobody, 0, 0666, "true" },
        // Renamed over, as nobody may give the new file all of it.
        { "nobody's file with an ACL and an extended attribute, as nobody", "shared", nobody, nobody, 0640,
          "setfacl -m u:daemon:r {} && setfattr -n user.tag -v x {}" },
        { "nobody's 0600 file with an extended attribute", "own", {}, nobody, 0600, "setfattr -n user.tag -v x {}" },
        { "a 0640 file on a FUSE mount that ignores chmod", "mirror", {}, 0, 0640, "true", "plain" },
    };

    for (const auto& c : cases)
    {
        if (c.user && ! whyNoOtherUser.empty())
        {
            std::cout << c.what << " is not tried: " << whyNoOtherUser << '\n';
            continue;
        }
        if (std::string (c.folder) == "mirror" && ! mirrored)
        {
            std::cout << c.what << " is not tried: no FUSE mount can be made here (bindfs, /dev/fuse and root are needed)\n";
            continue;
        }
        const auto made = [&] (const char* name) {
            const auto file = Path (c.madeIn != nullptr ? c.madeIn : c.folder).getChildFile (name);
            MakeFile (file, "old bytes", c.owner, c.mode);
            return Shell (For (c.then, file));
        };
        if (! made ("ours.wav") || ! made ("sox.wav"))
        {
            std::cout << c.what << " is not tried: the machine refuses " << c.then << '\n';
            continue;
        }
        const auto ours = Path (c.folder).getChildFile ("ours.wav"), theirs = Path (c.folder).getChildFile ("sox.wav");
        const auto before = Names (Path (c.folder));

        SpawnedRender render (Rendering (ours.getFullPathName().toStdString()), { c.user, {}, {}, false });
        SpawnedRender bySox ({ Path ("in.wav").getFullPathName().toStdString(), theirs.getFullPathName().toStdString() }, { c.user, {}, {}, false }, sox);
        ASSERT_EQ (Ending (render.Wait()), "exit 0") << c.what << ":\n" << render.Output();
        ASSERT_EQ (Ending (bySox.Wait()), "exit 0") << c.what << ":\n" << bySox.Output();

        EXPECT_EQ (Metadata (ours), Metadata (theirs)) << c.what << ": the render's file beside sox's";
        EXPECT_TRUE (Bytes (ours) == rendered) << c.what << ": the file does not hold the render";
        const auto link = ours.getSiblingFile ("ours.wav.link");
        EXPECT_TRUE (! link.exists() || Bytes (link) == rendered) << c.what << ": the file's other name does not hold the render";
        EXPECT_EQ (Names (Path (c.folder)), before) << c.what << ": a file was left beside it";

        for (const auto& file : Path (c.madeIn != nullptr ? c.madeIn : c.folder).findChildFiles (juce::File::findFiles, false))
            file.deleteFile();
    }
}

// A new file is made as open makes one there, as sox makes it.
TEST_F (RenderOutputs, MakesANewFileAsAnyNewFileIsMadeThere)
{
    MakeFolder ("acl", 0, 0777);
    const bool defaultAcl = Shell (For ("setfacl -d -m u:nobody:rw,g::rw,o::r {}", Path ("acl")));
    MakeFolder ("plain", 0, 0777);
    const bool mirrored = MountMirror ("plain", "mirror", "--chmod-ignore");
    MakeFolder ("masked", 0, 0755);

    struct Case { const char* what; const char* folder; mode_t umask; bool available; };
    const Case cases[] = {
        { "a folder with a default ACL", "acl", 022, defaultAcl },
        { "a FUSE mount that ignores chmod", "mirror", 022, mirrored },
        { "a umask of 027", "masked", 027, true },
    };

    for (const auto& c : cases)
    {
        if (! c.available)
        {
            std::cout << c.what << " is not tried: the machine refuses it (setfacl, bindfs and /dev/fuse are needed)\n";
            continue;
        }
        const auto ours = Path (c.folder).getChildFile ("ours.wav"), theirs = Path (c.folder).getChildFile ("sox.wav");
        SpawnedRender render (Rendering (ours.getFullPathName().toStdString()), { {}, {}, c.umask, false });
        SpawnedRender bySox ({ Path ("in.wav").getFullPathName().toStdString(), theirs.getFullPathName().toStdString() }, { {}, {}, c.umask, false }, sox);
        ASSERT_EQ (Ending (render.Wait()), "exit 0") << c.what << ":\n" << render.Output();
        ASSERT_EQ (Ending (bySox.Wait()), "exit 0") << c.what << ":\n" << bySox.Output();

        EXPECT_EQ (Metadata (ours), Metadata (theirs)) << c.what << ": the render's file beside sox's";
        EXPECT_EQ (Names (Path (c.folder)), (std::vector<std::string> { "ours.wav", "sox.wav" })) << c.what;
    }
}

TEST_F (RenderOutputs, RefusesTwoOutputsThatAreOneFile)
{
    Write ("h.wav", "old bytes");
    ASSERT_TRUE (Shell (For ("ln {}", Path ("h.wav")) + " " + Quoted ("h.preset")));
    Write ("one", "old bytes");
    Write ("a.wav", "to be mounted over");
    Write ("b.preset", "to be mounted over");
    const bool mounted = geteuid() == 0 && Mount ("mount --bind " + Quoted ("one") + " " + Quoted ("a.wav"), Path ("a.wav"))
                         && Mount ("mount --bind " + Quoted ("one") + " " + Quoted ("b.preset"), Path ("b.preset"));

    std::vector<std::pair<const char*, const char*>> cases { { "h.wav", "h.preset" } }; // a hard link
    if (mounted)
        cases.push_back ({ "a.wav", "b.preset" }); // two mounts of one file
    else
        std::cout << "two mounts of one file are not tried: the machine refuses mount --bind\n";

    for (const auto& [wav, preset] : cases)
    {
        const auto outcome = RunRenderer ("--input " + Quoted ("in.wav") + " --tail 0 -q --output " + Quoted (wav) + " --save-preset " + Quoted (preset));
        EXPECT_EQ (outcome.exitCode, 2) << wav << ":\n" << outcome.output;
        const auto message = "--output " + Path (wav).getFullPathName().toStdString() + " and --save-preset "
                             + Path (preset).getFullPathName().toStdString() + " are one file";
        EXPECT_NE (outcome.output.find (message), std::string::npos) << wav << ":\n" << outcome.output;
        EXPECT_EQ (Path (wav).loadFileAsString(), "old bytes") << wav;
    }
}

// Made while nobody's render runs, in a folder anyone may write.
TEST_F (RenderOutputs, ChecksAFileMadeAtTheTargetDuringTheRenderAsOneThatWasThere)
{
    if (const auto whyNot = WhyNoOtherUser(); ! whyNot.empty())
        GTEST_SKIP() << whyNot;
    WriteWav (Path ("long.wav"), 1, 48000.0, 30 * 48000);
    MakeFolder ("open", 0, 0777);
    const auto output = Path ("open/new.wav");

    // Root's file, which nobody may not write, or may only write into.
    struct Case { mode_t mode; const char* ending; const char* message; bool holdsTheRender; };
    const Case cases[] = {
        { 0600, "exit 1", "open/new.wav: cannot be written: Permission denied", false },
        { 0666, "exit 0", "", true },
    };

    for (const auto& c : cases)
    {
        output.deleteFile();
        SpawnedRender render (Rendering (output.getFullPathName().toStdString(), "long.wav"), { nobody, {}, {}, false });
        ASSERT_TRUE (render.WaitUntilWriting (Path ("open"), {})) << std::oct << c.mode << ": the render never wrote";
        MakeFile (output, "root's bytes", 0, c.mode);
        EXPECT_EQ (Ending (render.Wait()), c.ending) << std::oct << c.mode << ":\n" << render.Output();
        EXPECT_NE (render.Output().find (c.message), std::string::npos) << std::oct << c.mode << ":\n" << render.Output();

        struct stat info {};
        ASSERT_EQ (stat (output.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ (info.st_uid, 0u) << std::oct << c.mode << ": the file was taken over";
        EXPECT_EQ (info.st_mode & 07777, c.mode) << std::oct << c.mode;
        EXPECT_EQ (Bytes (output).rfind ("RIFF", 0) == 0, c.holdsTheRender) << std::oct << c.mode;
        EXPECT_EQ (Names (Path ("open")), std::vector<std::string> { "new.wav" }) << std::oct << c.mode;
    }
}

// strace makes a call fail or wait while the files are put in place.
TEST_F (RenderOutputs, HoldsSignalsAndTellsOfFailuresWhileAFileIsPutInPlace)
{
    if (const auto whyNot = WhyNoTracing(); ! whyNot.empty())
        GTEST_SKIP() << whyNot;
    // Rendered, 1.15 MB: written into a file a MiB at a time.
    WriteWav (Path ("long.wav"), 1, 48000.0, 6 * 48000);
    const auto rendered = Rendered ("long.wav");

    // A file of two names is written into. Its pwrite64 calls: one of no
    // bytes when the file is checked, another when it is prepared, then the
    // first MiB, the rest. Its fsync calls: the file's, then its folder's.
    struct Case { const char* what; bool twoNames; const char* call; const char* injection; int signal; const char* ending; const char* message; };
    const Case cases[] = {
        { "the second MiB written into the file failing", true, "pwrite64", "error=EIO:when=4", 0, "exit 1",
          "out.wav: was partly overwritten when writing into it failed: Input/output error" },
        { "the folder's sync failing once the file is in place", false, "fsync", "error=EIO:when=2", 0, "exit 1",
          "out.wav: is in place, but its name may not be on disk yet: Input/output error" },
        { "Ctrl-C while the file is written into", true, "pwrite64", "delay_exit=500000", SIGINT, "killed by signal 2", "" },
    };

    const auto output = Path ("out.wav"), link = Path ("out.wav.link");
    for (const auto& c : cases)
    {
        output.deleteFile();
        link.deleteFile();
        if (c.twoNames)
        {
            Write ("out.wav", "old bytes");
            ASSERT_TRUE (Shell (For ("ln {}", output) + " " + Quoted ("out.wav.link")));
        }
        const auto before = Names (folder.getFile(), "out.wav");

        SpawnedRender render (Rendering (output.getFullPathName().toStdString(), "long.wav"), {}, Traced (c.call, c.injection));
        if (c.signal != 0)
        {
            // Once the first MiB is in, while its write waits.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds (60);
            while (Bytes (output).rfind ("RIFF", 0) != 0 && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            render.SignalTraced (c.signal);
        }
        EXPECT_EQ (Ending (render.Wait()), c.ending) << c.what << ":\n" << render.Output();
        EXPECT_NE (render.Output().find (c.message), std::string::npos) << c.what << ":\n" << render.Output();
        EXPECT_EQ (Names (folder.getFile()), before) << c.what;
        if (std::string (c.ending) != "exit 1" || ! c.twoNames)
        {
            EXPECT_TRUE (Bytes (output) == rendered) << c.what << ": the file does not hold the render";
            EXPECT_TRUE (! c.twoNames || Bytes (link) == rendered) << c.what << ": its other name does not hold the render";
        }
    }
}

// nobody's file in root's folder is written in TMPDIR first, then into it.
TEST_F (RenderOutputs, NamesTMPDIRWhereAFileIsWrittenFirst)
{
    if (const auto whyNot = WhyNoOtherUser(); ! whyNot.empty())
        GTEST_SKIP() << whyNot;
    if (! MountSmallDisk ("full"))
        GTEST_SKIP() << "a full disk cannot be made here: mounting a small tmpfs needs root";
    MakeFolder ("full/tmp", 0, 0777);
    FillUp (Path ("full/filler"));
    MakeFolder ("roots", 0, 0755);
    MakeFile (Path ("roots/theirs.wav"), "old bytes", nobody, 0666);

    struct Case { std::string folder; const char* ending; const char* reason; };
    const Case cases[] = {
        { Path ("missing").getFullPathName().toStdString(), "exit 2", "No such file or directory" },
        { Path ("full/tmp").getFullPathName().toStdString(), "exit 1", "No space left on device" },
    };

    for (const auto& c : cases)
    {
        SpawnedRender render (Rendering (Path ("roots/theirs.wav").getFullPathName().toStdString()), { nobody, {}, {}, false },
                              { {}, { "TMPDIR=" + c.folder } });
        EXPECT_EQ (Ending (render.Wait()), c.ending) << c.folder << ":\n" << render.Output();
        const auto message = "roots/theirs.wav: its folder takes no new file (Permission denied), and it cannot be written first in TMPDIR ("
                             + c.folder + "): " + c.reason;
        EXPECT_NE (render.Output().find (message), std::string::npos) << c.folder << ":\n" << render.Output();
        EXPECT_EQ (Path ("roots/theirs.wav").loadFileAsString(), "old bytes") << c.folder;
        EXPECT_EQ (Names (Path ("roots")), std::vector<std::string> { "theirs.wav" }) << c.folder;
    }
    EXPECT_TRUE (Names (Path ("full/tmp")).empty());
}

// The files the run command writes, as the user's system lets it: an output
// the user may not write refused before any work, a replaced file keeping
// its permissions and owner, every file written whole before any is put in
// place, and nothing left behind however the process ends.

#include "SpawnedRender.h"
#include "WavBytes.h"

#include <algorithm>
#include <cmath>
#include <sys/mount.h>

namespace
{
constexpr uid_t nobody = 65534;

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
        for (const auto& mount : mounts)
            umount2 (mount.c_str(), MNT_DETACH);
        RenderCommand::TearDown();
    }

    // The render's command line into `output`, short and without a tail.
    std::vector<std::string> Rendering (const std::string& output, const char* input = "in.wav") const
    {
        return { "--input", Path (input).getFullPathName().toStdString(), "--output", output, "--tail", "0", "-q" };
    }

    // The bytes a render of in.wav gives.
    std::string Rendered()
    {
        SpawnedRender render (Rendering (Path ("reference.wav").getFullPathName().toStdString()));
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
        if (std::system ((command + " >/dev/null 2>&1").c_str()) != 0)
            return false;
        mounts.push_back (at.getFullPathName().toStdString());
        return true;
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

    for (const char* output : { "own/readonly.wav", "sticky/roots.wav", "roots/new.wav" })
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

TEST_F (RenderOutputs, PutsNoFileInPlaceUnlessEveryOneIsWrittenWhole)
{
    MakeFolder ("full", 0, 0755);
    if (geteuid() != 0 || ! Mount ("mount -t tmpfs -o size=64k tmpfs " + Quoted ("full"), Path ("full")))
        GTEST_SKIP() << "a full disk cannot be made here: mounting a small tmpfs needs root";
    // Filled to the last byte.
    {
        const std::string block (4096, 'x');
        FILE* filler = std::fopen (Path ("full/filler").getFullPathName().toRawUTF8(), "w");
        ASSERT_NE (filler, nullptr);
        while (std::fwrite (block.data(), 1, block.size(), filler) == block.size() && std::fflush (filler) == 0)
        {
        }
        std::fclose (filler);
    }
    Write ("out.wav", "old bytes");

    const auto outcome = RunRenderer ("--input " + Quoted ("in.wav") + " --tail 0 -q --output " + Quoted ("out.wav")
                                      + " --save-preset " + Quoted ("full/p.preset"));
    EXPECT_EQ (outcome.exitCode, 1) << outcome.output;
    EXPECT_NE (outcome.output.find ("full/p.preset: cannot be written: No space left on device"), std::string::npos) << outcome.output;
    EXPECT_EQ (Path ("out.wav").loadFileAsString(), "old bytes") << "the WAV file was put in place without the preset";
    EXPECT_EQ (Names (Path ("full")), std::vector<std::string> { "filler" });
    EXPECT_EQ (Names (folder.getFile()), (std::vector<std::string> { "full", "in.wav", "out.wav" }));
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

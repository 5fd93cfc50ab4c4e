// A file the run command writes: nothing on disk until it is committed,
// and a file kept under a temporary name taken away by whatever signal
// ends the process.

#include "OutputFile.h"
#include "RemovedIfInterrupted.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
class OutputFileFolder : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (folder.getFile().createDirectory()); }
    void TearDown() override { folder.getFile().deleteRecursively(); }

    int NumberOfFiles() const { return folder.getFile().getNumberOfChildFiles (juce::File::findFilesAndDirectories); }

    const juce::TemporaryFile folder { juce::String ("output-file-test") };
};
} // namespace

TEST_F (OutputFileFolder, LeavesNothingOnDiskUntilItIsCommitted)
{
    const auto target = folder.getFile().getChildFile ("out.wav");
    OutputFile file (target.getFullPathName().toStdString(), {});
    file.Write (juce::MemoryBlock ("data", 4));
    // A render stopped now, by a signal or a crash, must leave no stray file behind.
    EXPECT_EQ (NumberOfFiles(), 0) << "a file was made before it was committed";

    file.Commit();
    EXPECT_EQ (target.loadFileAsString(), "data");
    EXPECT_EQ (NumberOfFiles(), 1);
    EXPECT_THROW (file.Commit(), std::logic_error);
}

// Every signal whose default ends a process, and a real fault: the child
// keeps a file, then ends by the signal; the file must be gone.
TEST_F (OutputFileFolder, AFileKeptUnderATemporaryNameGoesWithWhateverSignalEndsTheProcess)
{
    std::vector<int> signals { SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE, SIGUSR1,
                               SIGSEGV, SIGUSR2, SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,  SIGPWR,
                               SIGSYS,  SIGRTMIN, SIGRTMAX };
    constexpr int fault = 0; // a write to a page that may not be written
    signals.push_back (fault);
    void* const readOnly = mmap (nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE (readOnly, MAP_FAILED);
    auto* const page = static_cast<volatile int*> (readOnly);

    for (const int signal : signals)
    {
        const pid_t child = fork();
        if (child == 0)
        {
            const int at = open (folder.getFile().getFullPathName().toRawUTF8(), O_PATH | O_DIRECTORY);
            RemovedIfInterrupted kept (at, "kept.wav");
            close (openat (at, "kept.wav", O_CREAT | O_WRONLY, 0600));
            if (signal == fault)
                *page = 1;
            else
                kill (getpid(), signal);
            _exit (0);
        }

        int status = 0;
        ASSERT_EQ (waitpid (child, &status, 0), child);
        EXPECT_FALSE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << "signal " << signal << " did not end the process";
        EXPECT_EQ (NumberOfFiles(), 0) << "signal " << signal << " left the file";
        folder.getFile().getChildFile ("kept.wav").deleteFile();
    }
}

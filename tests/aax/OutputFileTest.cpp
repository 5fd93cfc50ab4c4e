// A file the run command writes: nothing on disk until it is committed, a
// file kept under a temporary name taken away by whatever signal ends the
// process, and such a signal held while the files are put in place.

#include "OutputFile.h"
#include "RemovedIfInterrupted.h"
#include "SignalsHeld.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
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

    file.Prepare();
    EXPECT_EQ (NumberOfFiles(), 0) << "a file was made when it was prepared";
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

// SIGTERM sent while signals are held: the process lives on until they are
// released, or, left by an exception, until it has told the error and exits.
TEST (SignalsHeld, KeepASignalWaitingUntilTheyAreReleased)
{
    struct Case { const char* what; bool toAnotherThread; bool leftByAnException; const char* told; };
    const Case cases[] = {
        { "sent to the thread that holds them", false, false, "held " },
        { "sent to another thread", true, false, "held " },
        { "left by an exception", false, true, "held told " },
    };

    for (const auto& c : cases)
    {
        int told[2] = { -1, -1 };
        ASSERT_EQ (pipe (told), 0);
        const pid_t child = fork();
        if (child == 0)
        {
            close (told[0]);
            std::atomic<bool> done { false };
            std::thread other ([&done] {
                while (! done)
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
            });
            try
            {
                const SignalsHeld held;
                if (c.toAnotherThread)
                    pthread_kill (other.native_handle(), SIGTERM);
                else
                    kill (getpid(), SIGTERM);
                std::this_thread::sleep_for (std::chrono::milliseconds (50));
                (void) ! write (told[1], "held ", 5);
                if (c.leftByAnException)
                    throw std::runtime_error ("failed");
            }
            catch (const std::runtime_error&)
            {
                (void) ! write (told[1], "told ", 5);
                done = true;
                other.join();
                std::exit (1);
            }
            (void) ! write (told[1], "released, and lived on ", 23);
            _exit (0);
        }

        close (told[1]);
        std::string text;
        char buffer[64];
        for (ssize_t got; (got = read (told[0], buffer, sizeof (buffer))) > 0;)
            text.append (buffer, size_t (got));
        close (told[0]);
        int status = 0;
        ASSERT_EQ (waitpid (child, &status, 0), child);
        EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == SIGTERM) << c.what << ": did not end by the signal";
        EXPECT_EQ (text, c.told) << c.what;
    }
}

// The run command on long inputs, as a user meets it: progress on a
// terminal and nowhere else, nothing left behind when it is interrupted,
// an input at a rate of a few hertz resampled far up without fault, the
// reverb of the input's last sound kept, and files other programs read
// without a word.

#include "RenderCommandSupport.h"
#include "WavBytes.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
// The renderer's command line, as execv takes it.
std::vector<std::string> Arguments (const std::vector<std::string>& arguments)
{
    std::vector<std::string> all { AAX_RENDER_PATH, VELMORA_BUNDLE_PATH };
    all.insert (all.end(), arguments.begin(), arguments.end());
    return all;
}

std::vector<char*> Argv (std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back (argument.data());
    argv.push_back (nullptr);
    return argv;
}

// Runs the renderer with a terminal for its standard output and error.
Outcome RunOnATerminal (const std::vector<std::string>& arguments)
{
    auto all = Arguments (arguments);
    const auto argv = Argv (all);
    int terminal = -1;
    const pid_t child = forkpty (&terminal, nullptr, nullptr, nullptr);
    if (child == 0)
    {
        unsetenv ("DISPLAY");
        execv (argv[0], argv.data());
        _exit (127);
    }

    Outcome outcome { -1, {} };
    if (child < 0)
        return outcome;

    char buffer[512];
    for (ssize_t got; (got = read (terminal, buffer, sizeof (buffer))) > 0;)
        outcome.output.append (buffer, size_t (got));
    close (terminal);

    int status = 0;
    waitpid (child, &status, 0);
    outcome.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    return outcome;
}

// Starts the renderer with its output thrown away, as a shell starts it:
// `signal` does what it does by default, whatever this process does with it.
pid_t Start (const std::vector<std::string>& arguments, int signal)
{
    auto all = Arguments (arguments);
    const auto argv = Argv (all);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    sigset_t defaults;
    sigemptyset (&defaults);
    sigaddset (&defaults, signal);
    posix_spawnattr_setsigdefault (&attributes, &defaults);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    const int error = posix_spawn (&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    posix_spawnattr_destroy (&attributes);
    return error == 0 ? child : -1;
}

// Waits, a minute at most, until the render has written more than `bytes`
// into a file of the folder other than its input; false if it never did,
// or ended first.
bool WaitUntilWritten (pid_t child, const juce::File& folder, const juce::String& input, int64_t bytes)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds (60);
    while (std::chrono::steady_clock::now() < until)
    {
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false))
            if (file.getFileName() != input && file.getSize() > bytes)
                return true;

        siginfo_t ended {};
        if (waitid (P_PID, id_t (child), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == child)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return false;
}

// Seconds the summary says the render took; -1 without one.
double TimeTaken (const std::string& output)
{
    std::smatch match;
    return std::regex_search (output, match, std::regex ("Time taken: ([0-9.]+) s")) ? std::stod (match[1]) : -1.0;
}

class LongRender : public RenderCommand
{
protected:
    // Half a minute of silence: long enough for a render to take more than
    // a second here, under the sanitizers.
    void SetUp() override
    {
        RenderCommand::SetUp();
        WriteWav (Path ("long.wav"), 1, 48000.0, 30 * 48000);
    }

    std::vector<std::string> LongArguments() const
    {
        return { "--input", Path ("long.wav").getFullPathName().toStdString(), "--output",
                 Path ("out.wav").getFullPathName().toStdString(), "--tail", "0" };
    }
};
} // namespace

TEST_F (LongRender, ShowsProgressOnATerminalOnly)
{
    const auto shown = RunOnATerminal (LongArguments());
    ASSERT_EQ (shown.exitCode, 0) << shown.output;
    if (TimeTaken (shown.output) < 1.2)
        GTEST_SKIP() << "the render took " << TimeTaken (shown.output) << " s, too short to show progress";

    EXPECT_TRUE (std::regex_search (shown.output, std::regex ("\rRendering: [0-9]+% of the input, [0-9]+ times real time, "
                                                              "[0-9]+ s left\033\\[K")))
        << shown.output;
    EXPECT_NE (shown.output.find ("\r\033[KRendered "), std::string::npos)
        << "the progress line was not taken away before the summary:\n" << shown.output;

    auto quiet = LongArguments();
    quiet.push_back ("--quiet");
    const auto hushed = RunOnATerminal (quiet);
    ASSERT_EQ (hushed.exitCode, 0) << hushed.output;
    EXPECT_EQ (hushed.output.find ("Rendering"), std::string::npos) << "--quiet showed progress:\n" << hushed.output;

    const auto piped = RunRenderer ("--input " + Quoted ("long.wav") + " --output " + Quoted ("out.wav") + " --tail 0");
    ASSERT_EQ (piped.exitCode, 0) << piped.output;
    EXPECT_EQ (piped.output.find ("Rendering"), std::string::npos) << "progress went into a pipe:\n" << piped.output;
}

TEST_F (LongRender, LeavesNothingBehindWhenInterrupted)
{
    for (const int signal : { SIGINT, SIGTERM, SIGHUP })
    {
        const pid_t child = Start (LongArguments(), signal);
        ASSERT_GT (child, 0);

        // Once the render is writing: more than the input's header is there.
        const bool writing = WaitUntilWritten (child, folder.getFile(), "long.wav", 100000);
        kill (child, signal);

        int status = 0;
        waitpid (child, &status, 0);
        ASSERT_TRUE (writing) << "the render never wrote";
        EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == signal)
            << "signal " << signal << ": the render did not end as the signal ends a program (status " << status << ")";
        const auto left = folder.getFile().findChildFiles (juce::File::findFilesAndDirectories, false);
        EXPECT_EQ (left.size(), 1) << "signal " << signal << " left " << left.getLast().getFileName();
    }
}

// An input at 1 Hz or 10 Hz resampled to 192 kHz: more than 2^31 frames of
// output, far too many to wait for. At blocks of 1 frame the resampler has
// taken all the input once as many frames are out: each render goes on to
// twice that, and is then stopped as a user stops it, leaving nothing behind.
TEST_F (RenderCommand, ResamplesAnInputOfAFewHertzFarUpUntilStopped)
{
    struct Case { const char* name; uint32_t rate; int frames; };
    for (const auto& c : { Case { "1hz.wav", 1, 12000 }, Case { "10hz.wav", 10, 120000 } })
    {
        Write (c.name, Riff (FormatChunk (1, 1, c.rate, 16) + Chunk ("data", Pcm16 (c.frames))));
        const std::vector<std::string> arguments { "--input", Path (c.name).getFullPathName().toStdString(),
                                                   "--output", Path ("out.wav").getFullPathName().toStdString(),
                                                   "--rate", "192000", "--block", "1", "--quiet" };
        const pid_t child = Start (arguments, SIGTERM);
        ASSERT_GT (child, 0);

        const int64_t bytes = 2 * int64_t (sizeof (float)) * c.frames;
        const bool writing = WaitUntilWritten (child, folder.getFile(), c.name, bytes);
        kill (child, SIGTERM);

        int status = 0;
        waitpid (child, &status, 0);
        EXPECT_TRUE (writing) << c.name << ": the render never wrote that far";
        EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == SIGTERM)
            << c.name << ": the render was not stopped by the signal but "
            << (WIFSIGNALED (status) ? "killed by signal " + std::to_string (WTERMSIG (status))
                                     : "ended with " + std::to_string (WEXITSTATUS (status)));
        Path (c.name).deleteFile();
        for (const auto& left : folder.getFile().findChildFiles (juce::File::findFilesAndDirectories, false))
            ADD_FAILURE() << c.name << ": the render left " << left.getFileName();
    }
}

// The reverb of a sound at the input's very end arrives after the
// pre-delay and the reverb's first delay.
TEST_F (RenderCommand, KeepsTheReverbOfTheInputsLastSound)
{
    WriteWav (Path ("end.wav"), NoiseAtTheEnd (9600), 48000.0, 32);

    const auto outcome = RunRenderer ("--input " + Quoted ("end.wav") + " --output " + Quoted ("out.wav")
                                      + " --set preDelayKnobValue=100");
    ASSERT_EQ (outcome.exitCode, 0) << outcome.output;
    EXPECT_GT (ReportedTail (outcome.output), 2.0) << outcome.output;
    const auto output = ReadWav (Path ("out.wav"));
    EXPECT_GT (output.getMagnitude (9600, output.getNumSamples() - 9600), 0.01f) << "the reverb is missing";
}

// Every file the command writes, read back by another program.
TEST_F (RenderCommand, WritesFilesSoxReadsWithoutAWarning)
{
    WriteWav (Path ("mono.wav"), 1, 44100.0, 4410);
    struct Case { const char* arguments; const char* channels; const char* rate; };
    const Case cases[] = {
        { "--tail 0.1", "Channels       : 2", "Sample Rate    : 48000" },
        { "--input mono.wav --tail 0.1", "Channels       : 1", "Sample Rate    : 44100" },
    };

    for (const auto& c : cases)
    {
        Path ("out.wav").deleteFile();
        const auto rendered = RunRenderer ("--output " + Quoted ("out.wav") + " "
                                           + juce::String (c.arguments).replace ("mono.wav", Quoted ("mono.wav")).toStdString());
        ASSERT_EQ (rendered.exitCode, 0) << rendered.output;

        for (const auto& command : { "sox --i " + Quoted ("out.wav"), "sox " + Quoted ("out.wav") + " -n stat" })
        {
            std::unique_ptr<FILE, int (*) (FILE*)> pipe (popen ((command + " 2>&1").c_str(), "r"), pclose);
            ASSERT_NE (pipe, nullptr);
            std::string said;
            char buffer[256];
            while (std::fgets (buffer, sizeof (buffer), pipe.get()) != nullptr)
                said += buffer;
            EXPECT_EQ (pclose (pipe.release()), 0) << command << ":\n" << said;
            EXPECT_EQ (said.find ("WARN"), std::string::npos) << command << ":\n" << said;
            EXPECT_EQ (said.find ("FAIL"), std::string::npos) << command << ":\n" << said;
            if (command.rfind ("sox --i", 0) == 0)
            {
                for (const char* line : { c.channels, c.rate, "Sample Encoding: 32-bit Floating Point PCM" })
                    EXPECT_NE (said.find (line), std::string::npos) << line << " missing from:\n" << said;
            }
        }
    }
}

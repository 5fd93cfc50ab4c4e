// The run command on long inputs, as a user meets it: progress on a
// terminal and nowhere else, its line ended and nothing left behind when it
// is interrupted, an input at a rate of a few hertz resampled far up without
// fault, the reverb of the input's last sound kept, and files other programs
// read without a word.

#include "SpawnedRender.h"
#include "WavBytes.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <thread>
#include <unistd.h>
#include <vector>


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

// Runs the renderer with a terminal for its standard output and error; with
// a signal, sends it once the progress line is shown. The exit code is as a
// shell gives it: 128 + the signal's number for a render a signal ended.
Outcome RunOnATerminal (const std::vector<std::string>& arguments, int signalOnProgress = 0)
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
    bool signalled = false;
    for (ssize_t got; (got = read (terminal, buffer, sizeof (buffer))) > 0;)
    {
        outcome.output.append (buffer, size_t (got));
        if (signalOnProgress != 0 && ! signalled && outcome.output.find ("Rendering") != std::string::npos)
            signalled = kill (child, signalOnProgress) == 0;
    }
    close (terminal);

    int status = 0;
    waitpid (child, &status, 0);
    outcome.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : WIFSIGNALED (status) ? 128 + WTERMSIG (status) : -1;
    return outcome;
}

// The end of what a terminal showed, its control characters made visible.
std::string EndShown (const std::string& output)
{
    std::string shown;
    for (const char c : output.substr (output.size() - std::min<size_t> (output.size(), 120)))
        shown += c == '\r' ? "\\r" : c == '\n' ? "\\n" : c == '\033' ? "\\e" : std::string (1, c);
    return shown;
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

// Whatever comes after, such as the shell's prompt, starts on a line of its own.
TEST_F (LongRender, LeavesTheProgressLineEndedWhenASignalEndsTheRender)
{
    for (const int signal : { SIGINT, SIGTERM })
    {
        const auto outcome = RunOnATerminal (LongArguments(), signal);
        if (outcome.output.find ("Rendering") == std::string::npos)
            GTEST_SKIP() << "the render ended before it showed progress:\n" << outcome.output;

        EXPECT_EQ (outcome.exitCode, 128 + signal) << "signal " << signal << ":\n" << outcome.output;
        EXPECT_TRUE (outcome.output.back() == '\n')
            << "signal " << signal << " left the progress line unended: ..." << EndShown (outcome.output);
    }
}

TEST_F (LongRender, LeavesNothingBehindWhenInterrupted)
{
    for (const int signal : { SIGINT, SIGTERM, SIGHUP })
    {
        SpawnedRender render (LongArguments());
        ASSERT_TRUE (render.WaitUntilWriting (folder.getFile(), Path ("long.wav"))) << "the render never wrote";
        render.Signal (signal);
        const int status = render.Wait();

        EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == signal)
            << "signal " << signal << ": the render did not end as the signal ends a program (" << Ending (status) << ")";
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
        SpawnedRender render ({ "--input", Path (c.name).getFullPathName().toStdString(), "--output",
                                Path ("out.wav").getFullPathName().toStdString(), "--rate", "192000", "--block", "1",
                                "--quiet" });

        const int64_t bytes = 2 * int64_t (sizeof (float)) * c.frames;
        const bool writing = render.WaitUntilWriting (folder.getFile(), Path (c.name), bytes);
        render.Signal (SIGTERM);
        const int status = render.Wait();

        EXPECT_TRUE (writing) << c.name << ": the render never wrote that far:\n" << render.Output();
        EXPECT_EQ (Ending (status), "killed by signal " + std::to_string (SIGTERM))
            << c.name << ": the render was not stopped by the signal:\n" << render.Output();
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

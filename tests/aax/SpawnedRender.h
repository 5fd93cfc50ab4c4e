#pragma once

// The renderer started as a child process, for tests that act on it while
// it runs or start it as a user's shell may: another user, a file-size
// limit, a pipe whose reader has gone, a signal mid-render; or another
// program started the same way, such as sox or the renderer under strace.

#include "RenderCommandSupport.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

struct SpawnSettings
{
    std::optional<uid_t> user;          // with its group of the same number; needs root
    std::optional<rlim_t> fileSizeLimit; // bytes
    std::optional<mode_t> umask;
    bool readerGone = false;            // standard output and error into a pipe nobody reads
};

// What the child runs, when not the renderer as it is.
struct SpawnProgram
{
    std::vector<std::string> command;     // what takes the arguments, such as sox; by default the renderer
    std::vector<std::string> environment; // NAME=VALUE, for the child alone
};

class SpawnedRender
{
public:
    SpawnedRender (const std::vector<std::string>& arguments, const SpawnSettings& settings = {}, const SpawnProgram& program = {})
    {
        std::vector<std::string> all = program.command;
        if (all.empty())
            all = { AAX_RENDER_PATH, VELMORA_BUNDLE_PATH };
        all.insert (all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& argument : all)
            argv.push_back (argument.data());
        argv.push_back (nullptr);

        // Made before the fork: the child of a process with threads must not allocate.
        std::vector<std::string> variables;
        for (char** variable = environ; *variable != nullptr; ++variable)
        {
            const std::string text = *variable;
            const auto named = [&text] (const std::string& other) { return text.substr (0, text.find ('=') + 1) == other.substr (0, other.find ('=') + 1); };
            if (! named ("DISPLAY=") && std::none_of (program.environment.begin(), program.environment.end(), named))
                variables.push_back (text);
        }
        variables.insert (variables.end(), program.environment.begin(), program.environment.end());
        std::vector<char*> envp;
        for (auto& variable : variables)
            envp.push_back (variable.data());
        envp.push_back (nullptr);

        int output[2] = { -1, -1 };
        if (pipe (output) != 0)
            return;

        mChild = fork();
        if (mChild == 0)
        {
            dup2 (output[1], STDOUT_FILENO);
            dup2 (output[1], STDERR_FILENO);
            close (output[0]);
            close (output[1]);
            // As a shell starts it: every signal at its default, none blocked.
            for (int signal = 1; signal < NSIG; ++signal)
                std::signal (signal, SIG_DFL);
            sigset_t none;
            sigemptyset (&none);
            sigprocmask (SIG_SETMASK, &none, nullptr);
            if (settings.fileSizeLimit)
            {
                const rlimit limit { *settings.fileSizeLimit, *settings.fileSizeLimit };
                setrlimit (RLIMIT_FSIZE, &limit);
            }
            if (settings.umask)
                ::umask (*settings.umask);
            if (settings.user && (setgroups (0, nullptr) != 0 || setgid (*settings.user) != 0 || setuid (*settings.user) != 0))
                _exit (126);
            execvpe (argv[0], argv.data(), envp.data());
            _exit (127);
        }

        close (output[1]);
        if (settings.readerGone)
            close (output[0]);
        else
            mOutput = output[0];
    }

    ~SpawnedRender()
    {
        if (mChild > 0 && ! mStatus)
        {
            kill (mChild, SIGKILL);
            Wait();
        }
        if (mOutput >= 0)
            close (mOutput);
    }

    // Whether the child holds open a file below `folder` with more than
    // `bytes` in it, other than `except`: it is writing its output, named or
    // not. Waits up to a minute for it, or until the child ends.
    bool WaitUntilWriting (const juce::File& folder, const juce::File& except, int64_t bytes = 100000) const
    {
        const auto prefix = folder.getFullPathName().toStdString() + "/";
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds (60);
        while (std::chrono::steady_clock::now() < until)
        {
            const auto descriptors = juce::File ("/proc/" + juce::String (mChild) + "/fd").findChildFiles (juce::File::findFiles, false);
            for (const auto& descriptor : descriptors)
            {
                char target[4096] = {};
                const auto length = readlink (descriptor.getFullPathName().toRawUTF8(), target, sizeof (target) - 1);
                struct stat info {};
                if (length > 0 && std::string (target).rfind (prefix, 0) == 0
                    && std::string (target) != except.getFullPathName().toStdString()
                    && stat (descriptor.getFullPathName().toRawUTF8(), &info) == 0 && info.st_size > bytes)
                    return true;
            }
            siginfo_t ended {};
            if (waitid (P_PID, id_t (mChild), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == mChild)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
        return false;
    }

    void Signal (int signal) const { kill (mChild, signal); }

    // Signals the program the child started, as strace starts the renderer.
    void SignalTraced (int signal) const
    {
        std::ifstream children ("/proc/" + std::to_string (mChild) + "/task/" + std::to_string (mChild) + "/children");
        pid_t traced = 0;
        if (children >> traced)
            kill (traced, signal);
    }

    // The child's wait status, once it has ended; what it wrote is in Output().
    int Wait()
    {
        if (mOutput >= 0)
        {
            char buffer[512];
            for (ssize_t got; (got = read (mOutput, buffer, sizeof (buffer))) > 0;)
                mText.append (buffer, size_t (got));
        }
        if (! mStatus)
        {
            int status = 0;
            waitpid (mChild, &status, 0);
            mStatus = status;
        }
        return *mStatus;
    }

    const std::string& Output() const { return mText; }

private:
    pid_t mChild = -1;
    int mOutput = -1;
    std::optional<int> mStatus;
    std::string mText;
};

// "exit 2" or "killed by signal 9", for messages.
inline std::string Ending (int status)
{
    return WIFEXITED (status) ? "exit " + std::to_string (WEXITSTATUS (status))
                              : "killed by signal " + std::to_string (WTERMSIG (status));
}

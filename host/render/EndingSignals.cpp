// The process's handler of the signals that end it: the files kept, the
// signals held, and what each signal did before.

#include "EndingSignals.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
// What the handler reads: fixed storage, as a signal may come on any thread
// at any moment; a slot is marked taken only once its name is whole.
struct Slot
{
    std::atomic<bool> taken { false };
    int folder = -1;
    std::array<char, NAME_MAX + 1> name {};
};

std::array<Slot, 8> slots;

// While held, each signal that came sets its bit (signal - 1).
std::atomic<bool> holding { false };
std::atomic<uint64_t> cameWhileHeld { 0 };
static_assert (NSIG - 1 <= 64, "a signal's bit must fit");

// What each signal did before the handler took it over.
std::array<struct sigaction, NSIG> formerActions {};

// The signals whose default ends the process, SIGKILL and SIGSTOP aside.
std::vector<int> Signals()
{
    std::vector<int> signals { SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS, SIGFPE,
                               SIGUSR1, SIGSEGV, SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT,
                               SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS };
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        signals.push_back (signal);
    return signals;
}

// A fault the processor raised at an instruction: it comes again as soon as
// the handler returns, to whatever handled it before (a crash report, say).
bool IsFault (int signal, const siginfo_t* info)
{
    const bool faultSignal = signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL || signal == SIGTRAP;
    return faultSignal && info != nullptr && info->si_code > 0;
}

uint64_t BitOf (int signal)
{
    return uint64_t (1) << (signal - 1);
}

extern "C" void Handle (int signal, siginfo_t* info, void*)
{
    const int savedErrno = errno;
    // Checked again once noted: signals released meanwhile might not have seen it.
    if (holding.load() && ! IsFault (signal, info))
    {
        cameWhileHeld.fetch_or (BitOf (signal));
        if (holding.load())
        {
            errno = savedErrno;
            return;
        }
    }

    for (auto& slot : slots)
        if (slot.taken.load())
            ::unlinkat (slot.folder, slot.name.data(), 0);

    sigaction (signal, &formerActions[size_t (signal)], nullptr);
    if (! IsFault (signal, info))
        ::raise (signal);
    errno = savedErrno;
}

extern "C" void ReleaseAtExit()
{
    EndingSignals::Release();
}

// Once, on the thread that keeps files and holds signals.
void HandleSignals()
{
    static bool handled = false;
    if (std::exchange (handled, true))
        return;

    std::atexit (ReleaseAtExit);
    const auto signals = Signals();
    for (const int signal : signals)
    {
        auto& former = formerActions[size_t (signal)];
        if (sigaction (signal, nullptr, &former) != 0 || former.sa_handler == SIG_IGN)
            continue;

        struct sigaction action {};
        action.sa_sigaction = Handle;
        // Held, a signal must not cut short a write or a sync under way.
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset (&action.sa_mask);
        for (const int other : signals)
            sigaddset (&action.sa_mask, other);
        sigaction (signal, &action, nullptr);
    }
}
} // namespace

int EndingSignals::Keep (int folder, const std::string& name)
{
    if (name.size() > NAME_MAX)
        throw std::runtime_error (name + ": the name is too long");

    HandleSignals();
    for (size_t kept = 0; kept < slots.size(); ++kept)
    {
        auto& slot = slots[kept];
        if (! slot.taken.load())
        {
            slot.folder = folder;
            std::memcpy (slot.name.data(), name.c_str(), name.size() + 1);
            slot.taken.store (true);
            return int (kept);
        }
    }
    throw std::runtime_error (name + ": too many files are being written at once");
}

void EndingSignals::Forget (int kept)
{
    slots[size_t (kept)].taken.store (false);
}

void EndingSignals::Hold()
{
    HandleSignals();
    holding.store (true);
}

void EndingSignals::Release()
{
    holding.store (false);
    const auto came = cameWhileHeld.exchange (0);
    for (int signal = 1; signal < NSIG; ++signal)
        if ((came & BitOf (signal)) != 0)
            ::raise (signal);
}

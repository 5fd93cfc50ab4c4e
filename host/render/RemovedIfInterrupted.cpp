#include "RemovedIfInterrupted.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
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

// What each signal did before the handler took it over.
std::array<struct sigaction, NSIG> formerActions {};

// The signals whose default ends the process, SIGKILL and SIGSTOP aside.
std::vector<int> EndingSignals()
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

extern "C" void RemoveAndEnd (int signal, siginfo_t* info, void*)
{
    const int savedErrno = errno;
    for (auto& slot : slots)
        if (slot.taken.load())
            ::unlinkat (slot.folder, slot.name.data(), 0);

    sigaction (signal, &formerActions[size_t (signal)], nullptr);
    if (! IsFault (signal, info))
        ::raise (signal);
    errno = savedErrno;
}

// Once, when the first file is kept.
void HandleEndingSignals()
{
    static bool handled = false;
    if (std::exchange (handled, true))
        return;

    const auto signals = EndingSignals();
    for (const int signal : signals)
    {
        auto& former = formerActions[size_t (signal)];
        if (sigaction (signal, nullptr, &former) != 0 || former.sa_handler == SIG_IGN)
            continue;

        struct sigaction action {};
        action.sa_sigaction = RemoveAndEnd;
        action.sa_flags = SA_SIGINFO;
        sigemptyset (&action.sa_mask);
        for (const int other : signals)
            sigaddset (&action.sa_mask, other);
        sigaction (signal, &action, nullptr);
    }
}
} // namespace

RemovedIfInterrupted::RemovedIfInterrupted (int folder, const std::string& name)
{
    if (name.size() > NAME_MAX)
        throw std::runtime_error (name + ": the name is too long");

    // Files are kept and let go on one thread only.
    HandleEndingSignals();
    for (mSlot = 0; mSlot < int (slots.size()); ++mSlot)
    {
        auto& slot = slots[size_t (mSlot)];
        if (! slot.taken.load())
        {
            slot.folder = folder;
            std::memcpy (slot.name.data(), name.c_str(), name.size() + 1);
            slot.taken.store (true);
            return;
        }
    }
    throw std::runtime_error (name + ": too many files are being written at once");
}

RemovedIfInterrupted::~RemovedIfInterrupted()
{
    slots[size_t (mSlot)].taken.store (false);
}

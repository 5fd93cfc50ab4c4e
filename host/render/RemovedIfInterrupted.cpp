#include "RemovedIfInterrupted.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <unistd.h>
#include <utility>

namespace
{
// What the handler reads: fixed storage, as a signal may come on any thread
// at any moment; a slot is marked taken only once its path is whole.
constexpr size_t longestPath = 4096;

struct Slot
{
    std::atomic<bool> taken { false };
    std::array<char, longestPath> path {};
};

std::array<Slot, 8> slots;
constexpr int interruptions[] = { SIGINT, SIGTERM, SIGHUP, SIGQUIT };

extern "C" void RemoveAndEnd (int signal)
{
    for (auto& slot : slots)
        if (slot.taken.load())
            ::unlink (slot.path.data());

    std::signal (signal, SIG_DFL);
    std::raise (signal);
}

// Once, when the first file is kept.
void HandleInterruptions()
{
    static bool handled = false;
    if (std::exchange (handled, true))
        return;

    for (const int signal : interruptions)
    {
        struct sigaction former {};
        if (sigaction (signal, nullptr, &former) == 0 && former.sa_handler == SIG_IGN)
            continue;

        struct sigaction action {};
        action.sa_handler = RemoveAndEnd;
        sigemptyset (&action.sa_mask);
        for (const int other : interruptions)
            sigaddset (&action.sa_mask, other);
        sigaction (signal, &action, nullptr);
    }
}
} // namespace

RemovedIfInterrupted::RemovedIfInterrupted (const std::string& path)
{
    if (path.size() >= longestPath)
        throw std::runtime_error (path + ": the name is too long");

    // Files are kept and let go on one thread only.
    HandleInterruptions();
    for (mSlot = 0; mSlot < int (slots.size()); ++mSlot)
    {
        auto& slot = slots[size_t (mSlot)];
        if (! slot.taken.load())
        {
            std::memcpy (slot.path.data(), path.c_str(), path.size() + 1);
            slot.taken.store (true);
            return;
        }
    }
    throw std::runtime_error (path + ": too many files are being written at once");
}

RemovedIfInterrupted::~RemovedIfInterrupted()
{
    slots[size_t (mSlot)].taken.store (false);
}

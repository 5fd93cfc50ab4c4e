// This binary replaces the global allocation functions, which the loaded
// plug-in module uses too, to count what is allocated while the host's
// processing procedure runs.

#include "AAX_IParameter.h"
#include "VelmoraHostFixture.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> counting { false };
std::atomic<int> allocations { 0 };

void* Allocate (std::size_t size)
{
    if (counting.load())
        ++allocations;

    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

// Counts the allocations `work` makes.
template <typename Work>
int AllocationsOf (Work&& work)
{
    allocations = 0;
    counting = true;
    work();
    counting = false;
    return allocations.exchange (0);
}
} // namespace

void* operator new (std::size_t size) { return Allocate (size); }
void* operator new[] (std::size_t size) { return Allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return Allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return Allocate (size); } catch (...) { return nullptr; }
}
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }

using VelmoraProcessingAllocations = VelmoraHost;

TEST_F (VelmoraProcessingAllocations, TheProcessingProcedureNeverAllocates)
{
    const auto instance = Instantiate();
    uint32_t size = 0;
    EXPECT_GT (AllocationsOf ([&] { instance->Parameters().GetChunkSize (AAX_FourCharCode ("juce"), &size); }), 0)
        << "the counter sees what the plug-in allocates";

    const auto input = Noise (2, 9000); // longer than the blocks the processor is prepared for
    juce::AudioBuffer<float> output (2, input.getNumSamples());
    const float* in[2] = { input.getReadPointer (0), input.getReadPointer (1) };
    float* out[2] = { output.getWritePointer (0), output.getWritePointer (1) };

    for (const bool bypassed : { false, true, false })
    {
        instance->SetBypass (bypassed);
        instance->Automate ("wetKnobValue", bypassed ? 0.2 : 0.8);
        instance->Process (in, out, 16); // the host posts the changed packet here

        for (const int blockSize : { 1, 64, 512, input.getNumSamples() })
            EXPECT_EQ (AllocationsOf ([&] { instance->Process (in, out, blockSize); }), 0)
                << blockSize << " samples, bypassed " << bypassed;
    }
}

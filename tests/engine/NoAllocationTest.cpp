#include "EngineTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <new>

// This binary replaces the global allocation functions to count what is
// allocated while the audio thread is inside processBlock.
namespace
{
std::atomic<bool> counting { false };
std::atomic<int> allocations { 0 };

void* allocate (std::size_t size)
{
    if (counting.load())
        ++allocations;

    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }

TEST (NoAllocation, ProcessBlockNeverAllocatesForAnyAlgorithmOrSwitch)
{
    using namespace EngineTest;

    // The counter itself works.
    counting = true;
    ::operator delete (::operator new (sizeof (int)));
    counting = false;
    ASSERT_EQ (allocations.exchange (0), 1);

    auto processor = makeProcessor (48000.0);
    const auto input = noise (2, 512);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;

    for (int algorithm = 0; algorithm <= 4; ++algorithm)
    {
        for (int variant = 0; variant < 3; ++variant)
        {
            processor->algorithmIndex = algorithm;
            processor->variantIndex = variant;
            processor->setDelayTimesAndGainValues();
            processor->emptyDelayBuffers();
            *processor->bitDepthKnobValue = 10.0f + static_cast<float> (variant);
            *processor->lpfFrequency = 3000.0f + 1000.0f * static_cast<float> (algorithm);

            for (int repeat = 0; repeat < 4; ++repeat)
            {
                block.makeCopyOf (input, true);
                counting = true;
                processor->processBlock (block, midi);
                counting = false;
            }

            EXPECT_EQ (allocations.load(), 0) << "algorithm " << algorithm << " variant " << variant;
        }
    }
}

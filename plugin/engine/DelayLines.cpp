#include "DelayLines.h"

const char* DelayLines::readKernel() noexcept
{
    return workOutRead == workOutReadSse2 ? "sse2" : "avx2";
}

void DelayLines::allocate (int newCapacity)
{
    jassert (juce::isPowerOfTwo (newCapacity));
    constexpr int padding = 16;
    std::vector<float> newMemory ((size_t) numLines * (size_t) (newCapacity + padding), 0.0f);

    for (int line = 0; line < numLines; ++line)
    {
        float* ring = newMemory.data() + (size_t) line * (size_t) (newCapacity + padding);

        // The value written n calls ago stays n calls ago for every n the
        // new ring holds; the cell at the write position holds the oldest.
        if (! memory.empty())
            for (int n = 0; n < newCapacity; ++n)
                if (const int age = n == 0 ? newCapacity : n; age <= capacity())
                    ring[n] = cellBehind (line, age);

        rings[(size_t) line] = ring;
        positions[(size_t) line] = 0;
    }

    memory.swap (newMemory);
    mask = newCapacity - 1;
}

void DelayLines::clear() noexcept
{
    std::fill (memory.begin(), memory.end(), 0.0f);
}

void DelayLines::setLfoPhase (int line, float phase) noexcept
{
    phases[(size_t) line] = phase >= 0.0f && phase < twoPi ? phase : 0.0f;
}

void DelayLines::setLfoIncrement (int line, float increment) noexcept
{
    increments[(size_t) line] = increment >= 0.0f && std::isfinite (increment) ? increment : 0.0f;
}

#pragma once

#include <cmath>

// State that outlives a sample (loop feedback, filter memories) and every wet
// sample pass through this: a value that has overflowed would otherwise stay
// in that state, and in the output filters after the reverb, across every
// later switch of algorithm, as the clearing of the rings does not reach them.
inline float finiteOrZero (float value) noexcept
{
    return std::isfinite (value) ? value : 0.0f;
}

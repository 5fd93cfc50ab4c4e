#pragma once

#include <juce_core/juce_core.h>

// Calls step (line) for every line from first to last, unrolled so that each
// call sees its line as a constant: the primitives then index their rings and
// tables without any arithmetic left for the sample loop.
template <int first, int last, typename Step>
forcedinline void forEachLine (Step&& step)
{
    step (first);

    if constexpr (first < last)
        forEachLine<first + 1, last> (step);
}

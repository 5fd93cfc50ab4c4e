#pragma once

#include "PluginProcessor.h"

#if JUCE_USE_SSE_INTRINSICS
 #include <emmintrin.h>

// A tap at a fixed offset behind a write position that moves down one cell
// per call reads, over four calls, the cells at `firstCall`, one below, two
// below and three below: loaded side by side and turned round, first call in
// the lowest lane. The mirrored cells past the ring's end cover the wrap.
inline __m128 cellsOfFourCalls (const float* ring, int firstCall) noexcept
{
    const __m128 sideBySide = _mm_loadu_ps (ring + ((firstCall - 3) & VelmoraAudioProcessor::ringMask));
    return _mm_shuffle_ps (sideBySide, sideBySide, _MM_SHUFFLE (0, 1, 2, 3));
}
#endif

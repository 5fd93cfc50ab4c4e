#include "PluginProcessor.h"

#include <cstring>

void VelmoraAudioProcessor::emptyDelayBuffers()
{
    clearRequested.store (true, std::memory_order_release);
}

void VelmoraAudioProcessor::clearAllRings() noexcept
{
    // Every cell, so nothing written before the clear can come back. Write
    // positions and LFO phases carry on.
    for (auto& channel : delayBuffers)
        for (auto& ring : channel.rings)
            std::memset (ring, 0, sizeof (ring));
}

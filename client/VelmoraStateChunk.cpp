#include "VelmoraStateChunk.h"

#include "PluginProcessor.h"

#include <cstring>
#include <limits>

namespace
{
// The chunk's data runs past its one-byte declaration, as far as its size says.
char* DataOf (AAX_SPlugInChunk* chunk)
{
    return reinterpret_cast<char*> (chunk) + offsetof (AAX_SPlugInChunk, data);
}

const char* DataOf (const AAX_SPlugInChunk* chunk)
{
    return reinterpret_cast<const char*> (chunk) + offsetof (AAX_SPlugInChunk, data);
}
} // namespace

AAX_Result VelmoraStateChunk::Prepare (juce::AudioProcessor& processor, uint32_t* size)
{
    if (size == nullptr)
        return resultNullObject;

    auto& state = preparedStates.get();
    state.data.reset();
    processor.getStateInformation (state.data);

    // The chunk's size field is a signed 32-bit count.
    if (state.data.getSize() > size_t (std::numeric_limits<int32_t>::max()))
    {
        state = {};
        return resultChunkSizeMismatch;
    }

    state.prepared = true;
    *size = uint32_t (state.data.getSize());
    return resultSuccess;
}

AAX_Result VelmoraStateChunk::Fetch (AAX_SPlugInChunk* chunk)
{
    if (chunk == nullptr)
        return resultNullObject;

    auto& state = preparedStates.get();
    if (! state.prepared)
        return resultChunkNotPrepared;

    chunk->size = int32_t (state.data.getSize());
    chunk->version = 0;
    std::memset (chunk->name, 0, sizeof (chunk->name));
    if (! state.data.isEmpty())
        std::memcpy (DataOf (chunk), state.data.getData(), state.data.getSize());

    state = {};
    return resultSuccess;
}

AAX_Result VelmoraStateChunk::Restore (juce::AudioProcessor& processor, const AAX_SPlugInChunk* chunk)
{
    if (chunk == nullptr)
        return resultNullObject;

    // The processor reads its state whole or not at all, and says which. A
    // negative size cannot describe any data.
    auto* velmora = dynamic_cast<VelmoraAudioProcessor*> (&processor);
    if (velmora == nullptr || chunk->size <= 0 || ! velmora->restoreState (DataOf (chunk), chunk->size))
        return resultBadArgument;

    return resultSuccess;
}

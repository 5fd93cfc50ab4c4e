#pragma once

#include "AAX_Result.h"
#include "AAX_SPlugInChunk.h"
#include "AAX_Types.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The processor's own state as a host chunk, saved after the controls chunk.
// A host asks for the size and then fetches the chunk; several of its threads
// may do so at once, so each calling thread keeps the bytes it was told the
// size of until it fetches them.
class VelmoraStateChunk
{
public:
    static constexpr AAX_CTypeID chunkID = AAX_FourCharCode ("juce");

    // Takes the processor's state for this thread and answers its size.
    AAX_Result Prepare (juce::AudioProcessor& processor, uint32_t* size);

    // Hands over the bytes this thread prepared, once; without them
    // resultChunkNotPrepared. The host made room for the size it was told.
    AAX_Result Fetch (AAX_SPlugInChunk* chunk);

    // Hands the chunk's bytes to the processor; resultBadArgument, with
    // nothing changed, when it cannot read them whole.
    static AAX_Result Restore (juce::AudioProcessor& processor, const AAX_SPlugInChunk* chunk);

private:
    struct PreparedState
    {
        juce::MemoryBlock data;
        bool prepared = false;
    };

    juce::ThreadLocalValue<PreparedState> preparedStates;
};

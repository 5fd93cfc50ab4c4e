/*
 * Builds and reads chunk records in a zero-filled byte buffer sized exactly to the header plus the
 * data.
 */
#include "HostChunk.h"

#include <algorithm>
#include <cstring>

HostChunk::HostChunk (uint32_t dataSize)
    : mBytes (headerSize + dataSize, 0)
{
    Record()->size = int32_t (dataSize);
}

HostChunk HostChunk::WithData (AAX_CTypeID chunkID, const std::vector<uint8_t>& data)
{
    HostChunk chunk (uint32_t (data.size()));
    chunk.Record()->chunkID = chunkID;
    if (! data.empty())
        std::memcpy (chunk.Data(), data.data(), data.size());
    return chunk;
}

std::vector<uint8_t> HostChunk::Contents() const
{
    // A negative size field yields nothing, and a size beyond the capacity stops there: capacity 4
    // with size 10 gives 4 bytes.
    const auto size = std::clamp<int64_t> (Record()->size, 0, Capacity());
    return std::vector<uint8_t> (Data(), Data() + size);
}

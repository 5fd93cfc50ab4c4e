#pragma once

#include "AAX_SPlugInChunk.h"
#include "AAX_Types.h"

#include <cstdint>
#include <vector>

// A chunk record as the host keeps it: the record's fixed fields followed by
// exactly as many data bytes as it was made for, so that reading or writing
// past them is caught.
class HostChunk
{
public:
    explicit HostChunk (uint32_t dataSize = 0);

    // A record holding `data` under `chunkID`, its size field set to match.
    static HostChunk WithData (AAX_CTypeID chunkID, const std::vector<uint8_t>& data);

    AAX_SPlugInChunk* Record() { return reinterpret_cast<AAX_SPlugInChunk*> (mBytes.data()); }
    const AAX_SPlugInChunk* Record() const { return reinterpret_cast<const AAX_SPlugInChunk*> (mBytes.data()); }

    // The data bytes the record was made for (not what its size field says).
    uint8_t* Data() { return mBytes.data() + headerSize; }
    const uint8_t* Data() const { return mBytes.data() + headerSize; }
    uint32_t Capacity() const { return uint32_t (mBytes.size() - headerSize); }

    // The data as its size field gives it, cut to the capacity.
    std::vector<uint8_t> Contents() const;

    static constexpr size_t headerSize = offsetof (AAX_SPlugInChunk, data);

private:
    std::vector<uint8_t> mBytes;
};

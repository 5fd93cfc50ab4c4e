#pragma once

#include <cstddef>
#include <cstdint>

// A chunk of saved plug-in state as the host hands it over, in host byte
// order. The host allocates the record with room for `size` bytes of data.
struct AAX_SPlugInChunk
{
    int32_t size;            // bytes of data
    int32_t version;
    uint32_t manufacturerID; // the three identifiers belong to the host
    uint32_t productID;
    uint32_t plugInID;
    uint32_t chunkID;
    char name[32];           // NUL-terminated
    char data[1];            // `size` bytes in fact
};

static_assert (offsetof (AAX_SPlugInChunk, name) == 24, "chunk record layout");
static_assert (offsetof (AAX_SPlugInChunk, data) == 56, "chunk record layout");

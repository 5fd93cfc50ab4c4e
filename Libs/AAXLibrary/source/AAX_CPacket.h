#pragma once

#include "AAX_Types.h"

#include <cstdint>
#include <vector>

// One payload for a data-in port of the host's processing context, refreshed
// whenever a parameter it depends on changes.
class AAX_CPacket
{
public:
    // The payload's bytes, 8 of them until a size is asked for.
    class SPacketData
    {
    public:
        SPacketData() : mBytes (8, 0) {}

        // Resizes the buffer to `size` bytes and returns its start.
        void* Get (uint32_t size);
        const void* Get() const { return mBytes.data(); }

    private:
        std::vector<uint8_t> mBytes;
    };

    explicit AAX_CPacket (AAX_CFieldIndex port) : mPort (port) {}

    AAX_CFieldIndex GetID() const { return mPort; }
    bool IsDirty() const { return mDirty; }
    void SetDirty (bool dirty) { mDirty = dirty; }

    uint32_t GetSize() const { return mSize; }
    const void* GetPayload() const { return mData.Get(); }

    // Makes the payload `size` bytes long and returns its start for writing.
    void* GetPtr (uint32_t size);

private:
    AAX_CFieldIndex mPort;
    bool mDirty = true;
    uint32_t mSize = 0;
    SPacketData mData;
};

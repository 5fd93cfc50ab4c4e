/*
 * Packet payload storage is resized to each requested byte count.
 */
#include "AAX_CPacket.h"

void* AAX_CPacket::SPacketData::Get (uint32_t size)
{
    mBytes.resize (size);
    return mBytes.data();
}

void* AAX_CPacket::GetPtr (uint32_t size)
{
    mSize = size;
    return mData.Get (size);
}

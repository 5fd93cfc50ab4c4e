#pragma once

#include <cstdint>
#include <cstring>

// A 16-byte interface or component identifier laid out as a GUID: one 32-bit
// word and two 16-bit words in the machine's byte order, then eight bytes.
struct _acfUID
{
    uint32_t word1;
    uint16_t word2;
    uint16_t word3;
    uint8_t bytes[8];
};

static_assert (sizeof (_acfUID) == 16, "identifiers are exchanged as 16 bytes");

// Two identifiers match when all 16 bytes are equal.
inline bool operator== (const _acfUID& a, const _acfUID& b) noexcept
{
    return std::memcmp (&a, &b, sizeof (_acfUID)) == 0;
}

inline bool operator!= (const _acfUID& a, const _acfUID& b) noexcept
{
    return ! (a == b);
}

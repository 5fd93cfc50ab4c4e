#pragma once

#include "AAX_CChunkDataParser.h"

#include <cstdint>

// Lays chunk data entries out in a buffer of fixed capacity. Every entry is
// checked against the room left, with its padding, before a byte is written.
class AAX_CChunkDataWriter
{
public:
    AAX_CChunkDataWriter (unsigned char* data, uint64_t capacity);

    // Bytes an entry takes: its tag, name and NUL padded to four bytes, then
    // its value field.
    static uint64_t EntrySize (const AAX_CChunkDataParser::DataValue& entry);

    // Each throws std::out_of_range when the bytes would not fit.
    void WriteHeader();
    void WriteEntry (const AAX_CChunkDataParser::DataValue& entry);

    uint64_t Offset() const { return mOffset; }

private:
    void WriteBigEndian (uint64_t value, int numBytes);
    void WriteText (const AAX_CString& text); // the text and a NUL, padded to four bytes

    unsigned char* const mData;
    const uint64_t mCapacity;
    uint64_t mOffset = 0;
};

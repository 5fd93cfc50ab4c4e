#pragma once

#include "AAX_CChunkDataParser.h"

#include <cstdint>

// Reads chunk data entries from host-supplied bytes without ever looking
// outside them.
class AAX_CChunkDataReader
{
public:
    // size is the chunk's size field; a negative one reads as empty.
    AAX_CChunkDataReader (const unsigned char* data, int64_t size);

    // The data holds at least its header, 01 01 01 01 (alone it is the empty list).
    bool HasHeader() const;

    // Reads the next entry. False at the end of the data and at the first
    // malformed entry (a name without a NUL, a tag shorter than two
    // characters, an unknown type letter, a value running past the end);
    // reading stops there for good.
    bool ReadEntry (AAX_CChunkDataParser::DataValue& entry);

    // True once an entry could not be read whole.
    bool Failed() const { return mFailed; }

private:
    uint64_t Remaining() const { return mOffset < mSize ? mSize - mOffset : 0; }
    bool ReadText (uint64_t maxLength, AAX_CString& text);
    bool ReadBigEndian (int numBytes, uint64_t& value);
    void SkipPadding();

    const unsigned char* const mData;
    const uint64_t mSize;
    uint64_t mOffset = 4;
    bool mFailed = false;
};

#pragma once

#include "AAX_CString.h"
#include "AAX_Result.h"
#include "AAX_SPlugInChunk.h"

#include <cstdint>
#include <vector>

// A list of named, typed values and its form as the data of a host chunk:
// after the header bytes 01 01 01 01, one entry per value, each a two-byte
// type tag and the name (NUL-terminated, padded to four bytes) followed by a
// big-endian value field. Projects saved by a host hold these bytes.
class AAX_CChunkDataParser
{
public:
    enum DataType : int32_t
    {
        unknownType = 0,
        floatType = 1,  // "f_": 4 bytes
        int32Type = 2,  // "l_": 4 bytes
        doubleType = 3, // "d_": 8 bytes
        int16Type = 4,  // "s_": 2 bytes in a 4-byte slot
        stringType = 5  // "r_": characters and NUL, padded to four bytes
    };

    struct DataValue
    {
        int32_t type = unknownType;
        AAX_CString name;
        uint64_t bits = 0; // integer and floating values as their bit pattern
        AAX_CString string;
    };

    AAX_CChunkDataParser() = default;

    void AddDouble (const char* name, double value);
    void AddInt32 (const char* name, int32_t value);
    void AddString (const char* name, const AAX_CString& value);

    // Index of an entry of that name or -1. The search starts after the last
    // match and wraps, so names looked up in the order they were written are
    // found at the first comparison.
    int32_t FindName (const AAX_CString& name);

    // True and the value only when the entry FindName finds has the type asked for.
    bool FindDouble (const char* name, double* value);
    bool FindInt32 (const char* name, int32_t* value);
    bool FindString (const char* name, AAX_CString* value);

    // Bytes of data the list takes; -1 when that does not fit a chunk's size field.
    int32_t GetChunkDataSize() const;

    // Writes the data and the chunk's size field; the chunk must have room
    // for GetChunkDataSize() bytes.
    AAX_Result GetChunkData (AAX_SPlugInChunk* chunk) const;

    // Replaces the list with the chunk's entries. Reading ends at the first
    // malformed entry; the entries before it are kept. True only when the
    // data was read whole: the header and every entry up to its size.
    bool LoadChunk (const AAX_SPlugInChunk* chunk);

    void Clear();

    // The version of the chunk last loaded; -1 after Clear().
    int32_t GetChunkVersion() const { return mChunkVersion; }

private:
    const DataValue* FindEntry (const char* name, int32_t type);

    std::vector<DataValue> mEntries;
    int32_t mLastFoundIndex = -1;
    int32_t mChunkVersion = -1;
};

/*
 * Walks a chunk's data entry by entry, reading NUL-terminated texts padded to four-byte boundaries
 * and big-endian value fields. Every read checks the bytes remaining first. The first failed entry
 * sets a flag that stops all later reads, and Failed() reports that flag.
 */
#include "AAX_CChunkDataReader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace
{
// A tag and name longer than this are cut; the entry is still read whole.
constexpr uint64_t maxTagAndNameLength = 255;
} // namespace

// Null data or a size of 0 or less gives a reader with no bytes.
AAX_CChunkDataReader::AAX_CChunkDataReader (const unsigned char* data, int64_t size)
    : mData (data), mSize (data != nullptr && size > 0 ? uint64_t (size) : 0)
{
}

bool AAX_CChunkDataReader::HasHeader() const
{
    return mSize >= 4 && mData[0] == 1 && mData[1] == 1 && mData[2] == 1 && mData[3] == 1;
}

bool AAX_CChunkDataReader::ReadEntry (AAX_CChunkDataParser::DataValue& entry)
{
    if (mFailed || Remaining() == 0)
        return false;

    // Set first so that every early return below leaves the reader failed.
    mFailed = true; // until the entry has been read whole

    AAX_CString tagAndName;
    // The tag takes two characters, as in "d_", so anything shorter cannot be an entry.
    if (! ReadText (maxTagAndNameLength, tagAndName) || tagAndName.Length() < 2)
        return false;

    using Parser = AAX_CChunkDataParser;
    int32_t type = Parser::unknownType;
    uint64_t bits = 0;
    AAX_CString string;
    bool valueRead = false;

    switch (tagAndName.Get()[0])
    {
        case 'd': type = Parser::doubleType; valueRead = ReadBigEndian (8, bits); break;
        case 'f': type = Parser::floatType;  valueRead = ReadBigEndian (4, bits); break;
        case 'l': type = Parser::int32Type;  valueRead = ReadBigEndian (4, bits); break;
        case 's':
            type = Parser::int16Type;
            valueRead = ReadBigEndian (4, bits);
            // For example, slot bytes FF FE 00 00 give 0xFFFE0000; shifting right by 16 gives
            // 0xFFFE, which is -2 as int16 and is then sign-extended.
            bits = uint64_t (int64_t (int16_t (bits >> 16))); // the value sits in the slot's first two bytes
            break;
        case 'r':
            type = Parser::stringType;
            valueRead = ReadText (std::numeric_limits<uint64_t>::max(), string);
            break;
        default:
            // valueRead stays false, so the entry fails, because its size cannot be skipped.
            break; // an unknown type: its value's size is unknown too
    }

    if (! valueRead)
        return false;

    entry.type = type;
    entry.name = AAX_CString (tagAndName.Get() + 2);
    entry.bits = bits;
    entry.string = string;
    mFailed = false;
    return true;
}

bool AAX_CChunkDataReader::ReadText (uint64_t maxLength, AAX_CString& text)
{
    if (Remaining() == 0)
        return false;

    const auto* start = mData + mOffset;
    // The search is limited to the remaining bytes; if there is no NUL, the read fails and the
    // offset does not move.
    const auto* nul = static_cast<const unsigned char*> (std::memchr (start, 0, Remaining()));
    if (nul == nullptr)
        return false;

    const auto length = uint64_t (nul - start);
    // The text is cut at maxLength, but the offset below still moves past the full length.
    const std::string bytes (reinterpret_cast<const char*> (start), std::min (length, maxLength));
    text = AAX_CString (bytes.c_str());

    // The +1 passes the NUL. For example, "d_gain" at offset 4 ends at 11, and padding moves it to
    // 12.
    mOffset += length + 1;
    SkipPadding();
    return true;
}

bool AAX_CChunkDataReader::ReadBigEndian (int numBytes, uint64_t& value)
{
    // A field that does not fit fails and leaves the offset unchanged.
    if (uint64_t (numBytes) > Remaining())
        return false;

    value = 0;
    for (int i = 0; i < numBytes; ++i)
        value = (value << 8) | mData[mOffset++];
    return true;
}

void AAX_CChunkDataReader::SkipPadding()
{
    // Rounds up to a multiple of four: 11 becomes 12, and 12 stays 12.
    mOffset = (mOffset + 3) & ~uint64_t { 3 };
}

/*
 * Serialises chunk data entries into a caller-owned buffer of fixed capacity, moving one shared
 * offset forward. Each entry is a one-letter type tag and an underscore, then the name and its NUL
 * padded to four bytes, then a big-endian value field or, for strings, padded text. WriteEntry
 * checks the whole entry's size from EntrySize against the room left before writing any of it, and
 * WriteBigEndian and WriteText check again at each step. The four header bytes come before the
 * entries only if WriteHeader is called first, since the offset starts at zero.
 */
#include "AAX_CChunkDataWriter.h"

#include <cstring>
#include <stdexcept>

namespace
{
using DataValue = AAX_CChunkDataParser::DataValue;

uint64_t paddedToFour (uint64_t numBytes)
{
    // Rounds up to a multiple of four by adding three and clearing the two low bits: 5 becomes 8,
    // 8 stays 8 and 0 stays 0.
    return (numBytes + 3) & ~uint64_t { 3 };
}

char typeLetter (int32_t type)
{
    // Each type that can be written maps to its one-letter tag; 0 marks a type with no tag, which
    // EntrySize and WriteEntry both skip.
    switch (type)
    {
        case AAX_CChunkDataParser::floatType:  return 'f';
        case AAX_CChunkDataParser::int32Type:  return 'l';
        case AAX_CChunkDataParser::doubleType: return 'd';
        case AAX_CChunkDataParser::int16Type:  return 's';
        case AAX_CChunkDataParser::stringType: return 'r';
        default:                               return 0;
    }
}

uint64_t valueFieldSize (const DataValue& entry)
{
    switch (entry.type)
    {
        case AAX_CChunkDataParser::doubleType: return 8;
        // The text and its NUL, padded: a five-character string needs 6 bytes and takes 8.
        case AAX_CChunkDataParser::stringType: return paddedToFour (uint64_t { entry.string.Length() } + 1);
        // Float, int32 and int16 values all take four bytes; an int16 is followed by two zero
        // bytes.
        default:                               return 4;
    }
}
} // namespace

AAX_CChunkDataWriter::AAX_CChunkDataWriter (unsigned char* data, uint64_t capacity)
    : mData (data), mCapacity (capacity)
{
}

uint64_t AAX_CChunkDataWriter::EntrySize (const DataValue& entry)
{
    // Entries of a type without a tag are never written.
    if (typeLetter (entry.type) == 0)
        return 0;

    // Two tag bytes, the name and its NUL are padded together, then the value follows: a float
    // named "gain" takes paddedToFour(2+4+1)=8 plus 4, so 12 bytes.
    return paddedToFour (2 + uint64_t { entry.name.Length() } + 1) + valueFieldSize (entry);
}

void AAX_CChunkDataWriter::WriteHeader()
{
    // Four bytes of 0x01, the header a reader skips before the first entry.
    WriteBigEndian (0x01010101, 4);
}

void AAX_CChunkDataWriter::WriteEntry (const DataValue& entry)
{
    const char letter = typeLetter (entry.type);
    // Nothing is written for a type without a tag, matching the 0 that EntrySize gives it.
    if (letter == 0)
        return;

    // Checked once for the whole entry, padding included, so that a failing
    // entry leaves no partial bytes behind.
    if (EntrySize (entry) > mCapacity - mOffset)
        throw std::out_of_range ("aborting: chunk data will overflow buffer");

    mData[mOffset++] = static_cast<unsigned char> (letter);
    mData[mOffset++] = '_';
    // WriteText pads to a boundary measured from the buffer start; this matches EntrySize's count
    // because each entry starts on a four-byte boundary, after the header or after an earlier
    // entry.
    WriteText (entry.name);

    switch (entry.type)
    {
        case AAX_CChunkDataParser::doubleType: WriteBigEndian (entry.bits, 8); break;
        case AAX_CChunkDataParser::stringType: WriteText (entry.string); break;
        case AAX_CChunkDataParser::int16Type:
            // The int16 goes in the first two bytes of its four-byte field, most significant byte
            // first.
            WriteBigEndian (entry.bits & 0xFFFF, 2);
            WriteBigEndian (0, 2);
            break;
        // Float and int32 values store the low 32 bits of bits.
        default: WriteBigEndian (entry.bits & 0xFFFFFFFF, 4); break;
    }
}

void AAX_CChunkDataWriter::WriteBigEndian (uint64_t value, int numBytes)
{
    // Checked against the room left rather than by adding to the offset, so the sum cannot wrap;
    // mOffset never goes past mCapacity.
    if (uint64_t (numBytes) > mCapacity - mOffset)
        throw std::out_of_range ("aborting: chunk data will overflow buffer");

    // Most significant byte first: 0x1234 written with two bytes gives 12, then 34.
    for (int i = numBytes - 1; i >= 0; --i)
        mData[mOffset++] = static_cast<unsigned char> (value >> (8 * i));
}

void AAX_CChunkDataWriter::WriteText (const AAX_CString& text)
{
    const uint64_t length = text.Length();
    // The end is rounded to an absolute four-byte boundary: at offset 4, a three-character text
    // ends at paddedToFour(4+3+1)=8.
    const uint64_t end = paddedToFour (mOffset + length + 1);
    if (end > mCapacity)
        throw std::out_of_range ("aborting: chunk data will overflow buffer");

    std::memcpy (mData + mOffset, text.Get(), length);
    // The NUL and every padding byte are zeroed in one call.
    std::memset (mData + mOffset + length, 0, end - mOffset - length);
    mOffset = end;
}

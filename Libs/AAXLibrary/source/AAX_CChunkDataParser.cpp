/*
 * Builds and reads the list of named, typed values behind a saved plug-in state. The Add methods
 * append entries that hold each value's bit pattern. GetChunkDataSize sums the header and each
 * entry's encoded size, and GetChunkData writes that many bytes through AAX_CChunkDataWriter.
 * LoadChunk clears the list and refills it through AAX_CChunkDataReader. After that, the Find
 * methods look values up by name and type, using a wrapping search that remembers the last match.
 */
#include "AAX_CChunkDataParser.h"

#include "AAX_CChunkDataReader.h"
#include "AAX_CChunkDataWriter.h"
#include "AAX_CHostServices.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace
{
AAX_CChunkDataParser::DataValue makeEntry (int32_t type, const char* name)
{
    AAX_CChunkDataParser::DataValue entry;
    entry.type = type;
    entry.name = AAX_CString (name);
    return entry;
}

// Addresses the data field by its offset within the record.
unsigned char* dataOf (AAX_SPlugInChunk* chunk)
{
    return reinterpret_cast<unsigned char*> (chunk) + offsetof (AAX_SPlugInChunk, data);
}

const unsigned char* dataOf (const AAX_SPlugInChunk* chunk)
{
    return reinterpret_cast<const unsigned char*> (chunk) + offsetof (AAX_SPlugInChunk, data);
}
} // namespace

void AAX_CChunkDataParser::AddDouble (const char* name, double value)
{
    auto entry = makeEntry (doubleType, name);
    // The double's bit pattern is stored unchanged, and FindDouble copies it back the same way.
    std::memcpy (&entry.bits, &value, sizeof (value));
    mEntries.push_back (std::move (entry));
}

void AAX_CChunkDataParser::AddInt32 (const char* name, int32_t value)
{
    auto entry = makeEntry (int32Type, name);
    // Going through uint32_t keeps the upper 32 bits zero; for example, -1 is stored as
    // 0xFFFFFFFF.
    entry.bits = uint32_t (value);
    mEntries.push_back (std::move (entry));
}

void AAX_CChunkDataParser::AddString (const char* name, const AAX_CString& value)
{
    auto entry = makeEntry (stringType, name);
    entry.string = value;
    mEntries.push_back (std::move (entry));
}

int32_t AAX_CChunkDataParser::FindName (const AAX_CString& name)
{
    const auto count = int32_t (mEntries.size());
    // If the last match was the final entry, the scan restarts at 0. For example, with 3 entries
    // and a last match at 2, the first loop checks 0 to 2 and the second loop does not run.
    if (mLastFoundIndex >= count - 1)
        mLastFoundIndex = -1;

    for (int32_t i = mLastFoundIndex + 1; i < count; ++i)
        if (mEntries[size_t (i)].name == name)
            return mLastFoundIndex = i;

    // Checks the entries up to and including the last match, which the first loop skipped.
    for (int32_t i = 0; i <= mLastFoundIndex; ++i)
        if (mEntries[size_t (i)].name == name)
            return mLastFoundIndex = i;

    return -1;
}

const AAX_CChunkDataParser::DataValue* AAX_CChunkDataParser::FindEntry (const char* name, int32_t type)
{
    const auto index = FindName (AAX_CString (name));
    // A name that exists with another type answers null, but FindName has still moved
    // mLastFoundIndex to it.
    if (index < 0 || mEntries[size_t (index)].type != type)
        return nullptr;

    return &mEntries[size_t (index)];
}

bool AAX_CChunkDataParser::FindDouble (const char* name, double* value)
{
    const auto* entry = FindEntry (name, doubleType);
    if (entry == nullptr || value == nullptr)
        return false;

    std::memcpy (value, &entry->bits, sizeof (*value));
    return true;
}

bool AAX_CChunkDataParser::FindInt32 (const char* name, int32_t* value)
{
    const auto* entry = FindEntry (name, int32Type);
    if (entry == nullptr || value == nullptr)
        return false;

    *value = int32_t (uint32_t (entry->bits));
    return true;
}

bool AAX_CChunkDataParser::FindString (const char* name, AAX_CString* value)
{
    const auto* entry = FindEntry (name, stringType);
    if (entry == nullptr || value == nullptr)
        return false;

    value->Set (entry->string.Get());
    return true;
}

int32_t AAX_CChunkDataParser::GetChunkDataSize() const
{
    // Starts at 4 for the header bytes and sums in 64 bits, so a very large list cannot wrap the
    // total.
    uint64_t size = 4;
    for (const auto& entry : mEntries)
        size += AAX_CChunkDataWriter::EntrySize (entry);

    return size <= uint64_t (std::numeric_limits<int32_t>::max()) ? int32_t (size) : -1;
}

AAX_Result AAX_CChunkDataParser::GetChunkData (AAX_SPlugInChunk* chunk) const
{
    if (chunk == nullptr)
        return resultNullObject;

    const int32_t size = GetChunkDataSize();
    // This also catches the -1 that stands for an oversized list.
    if (size < 4)
        return resultChunkParserFailure;

    try
    {
        auto* data = dataOf (chunk);
        // Zero-filling first leaves every padding byte that the writer skips at 0.
        std::memset (data, 0, size_t (size));

        // The writer is bounded by the computed size. An out_of_range escaping it is traced with
        // its message, and any other exception answers the same failure.
        AAX_CChunkDataWriter writer (data, uint64_t (size));
        writer.WriteHeader();
        for (const auto& entry : mEntries)
            writer.WriteEntry (entry);
    }
    catch (const std::out_of_range& e)
    {
        AAX_CHostServices::Trace (AAX_eTracePriorityHost_High,
                                  "AAX_CChunkDataParser::GetChunkData ERROR: %s", e.what());
        return resultChunkParserFailure;
    }
    catch (...)
    {
        return resultChunkParserFailure;
    }

    // The size field is set only after a complete write, so a failed write leaves it as it was.
    chunk->size = size;
    return resultSuccess;
}

bool AAX_CChunkDataParser::LoadChunk (const AAX_SPlugInChunk* chunk)
{
    // Clearing first means a null chunk, or one with a bad header, leaves an empty list with
    // version -1.
    Clear();
    if (chunk == nullptr)
        return false;

    // The version is kept even when the header check below fails.
    mChunkVersion = chunk->version;

    AAX_CChunkDataReader reader (dataOf (chunk), chunk->size);
    if (! reader.HasHeader())
        return false;

    DataValue entry;
    // Entries read before a malformed one stay in the list.
    while (reader.ReadEntry (entry))
        mEntries.push_back (entry);

    return ! reader.Failed();
}

void AAX_CChunkDataParser::Clear()
{
    mEntries.clear();
    mLastFoundIndex = -1;
    mChunkVersion = -1;
}

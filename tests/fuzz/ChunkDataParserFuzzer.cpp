// Feeds arbitrary bytes to the controls chunk reader as a chunk's data, then
// checks that whatever was read writes out and reads back unchanged.
#include "AAX_CChunkDataParser.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr size_t headerSize = offsetof (AAX_SPlugInChunk, data);

// A chunk record with exactly `size` bytes of data, so that the address
// sanitizer catches any access past them.
std::vector<uint8_t> makeChunk (const uint8_t* data, size_t size)
{
    std::vector<uint8_t> record (headerSize + size);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*> (record.data());
    chunk->size = int32_t (size);
    chunk->version = 1;
    if (size != 0)
        std::memcpy (record.data() + headerSize, data, size);
    return record;
}

std::vector<uint8_t> write (const AAX_CChunkDataParser& parser)
{
    const int32_t size = parser.GetChunkDataSize();
    if (size < 4)
        std::abort();

    std::vector<uint8_t> record (headerSize + size_t (size));
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*> (record.data());
    if (parser.GetChunkData (chunk) != resultSuccess || chunk->size != size)
        std::abort();

    return std::vector<uint8_t> (record.begin() + long (headerSize), record.end());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;

    auto record = makeChunk (data, size);
    AAX_CChunkDataParser parser;
    parser.LoadChunk (reinterpret_cast<const AAX_SPlugInChunk*> (record.data()));

    double real = 0;
    int32_t integer = 0;
    AAX_CString text;
    parser.FindDouble ("a", &real);
    parser.FindInt32 ("b", &integer);
    parser.FindString ("c", &text);

    const auto written = write (parser);
    auto rereadRecord = makeChunk (written.data(), written.size());
    AAX_CChunkDataParser reread;
    reread.LoadChunk (reinterpret_cast<const AAX_SPlugInChunk*> (rereadRecord.data()));

    if (write (reread) != written)
        std::abort(); // entries were lost or changed on the way through

    return 0;
}

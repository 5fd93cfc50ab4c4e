/*
 * Tests the AAX chunk data parser and writer byte by byte. The chunk data is a four-byte header of
 * 1s, then entries: a NUL-terminated name led by a two-character type tag such as "d_", "l_" or
 * "r_", padded to a multiple of four, then a big-endian value. ChunkRecord allocates exactly the
 * data bytes a test asks for, so the address sanitizer catches any read or write beyond them;
 * write() serialises a parser through such a record. The tests cover exact bytes, round trips, the
 * search cursor shared by FindName and the typed finders, and refusal of malformed or null input.
 */
#include "AAX_CChunkDataParser.h"
#include "AAX_CChunkDataWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// The data array starts at this offset in AAX_SPlugInChunk, so headerSize + capacity bytes leave
// exactly capacity bytes of data.
constexpr size_t headerSize = offsetof (AAX_SPlugInChunk, data);

// A chunk record allocated with exactly `capacity` bytes of data, so that the
// address sanitizer sees any access beyond them.
class ChunkRecord
{
public:
    // The {} zero-fills the whole allocation, header included; the size field starts equal to the
    // capacity.
    explicit ChunkRecord (size_t capacity, int32_t version = 0)
        : storage (new uint8_t[headerSize + capacity] {})
    {
        get()->version = version;
        get()->size = int32_t (capacity);
    }

    // The size field is set after the copy, so a test can declare fewer bytes than are held, or a
    // negative size, and see whether the parser stays inside it.
    static ChunkRecord holding (const Bytes& data, int32_t declaredSize)
    {
        ChunkRecord record (data.size());
        // An empty vector's data() may be null, and memcpy must not be given a null pointer.
        if (! data.empty())
            std::memcpy (record.data(), data.data(), data.size());
        record.get()->size = declaredSize;
        return record;
    }

    static ChunkRecord holding (const Bytes& data) { return holding (data, int32_t (data.size())); }

    AAX_SPlugInChunk* get() { return reinterpret_cast<AAX_SPlugInChunk*> (storage.get()); }
    uint8_t* data() { return storage.get() + headerSize; }
    Bytes bytes (size_t count) { return Bytes (data(), data() + count); }

private:
    std::unique_ptr<uint8_t[]> storage;
};

Bytes write (const AAX_CChunkDataParser& parser)
{
    const int32_t size = parser.GetChunkDataSize();
    EXPECT_GE (size, 4);
    // At least four bytes are allocated, so a size below the header still leaves the header room
    // to be written.
    ChunkRecord record (size_t (std::max (size, 4)));
    // -1 is never a valid chunk size, so the check after GetChunkData shows the parser wrote the
    // field itself.
    record.get()->size = -1;
    EXPECT_EQ (parser.GetChunkData (record.get()), resultSuccess);
    EXPECT_EQ (record.get()->size, size) << "the size field is written";
    return record.bytes (size_t (size));
}

Bytes concat (std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());
    return all;
}

Bytes text (const char* characters)
{
    return Bytes (characters, characters + std::strlen (characters) + 1); // with its NUL
}

// Every written chunk starts with these bytes, and a load with any other first four bytes is
// refused.
const Bytes header { 1, 1, 1, 1 };
} // namespace

TEST (ChunkDataParserTest, EmptyListIsTheHeaderAlone)
{
    AAX_CChunkDataParser parser;
    EXPECT_EQ (parser.GetChunkDataSize(), 4);
    EXPECT_EQ (write (parser), header);
}

TEST (ChunkDataParserTest, WritesEntriesByteExactBigEndian)
{
    AAX_CChunkDataParser parser;
    parser.AddInt32 ("a", 1);
    // "l_a" with its NUL fills 4 bytes, so the value 1 follows at offset 8 as 00 00 00 01, most
    // significant byte first.
    EXPECT_EQ (write (parser), (Bytes { 1, 1, 1, 1, 'l', '_', 'a', 0, 0, 0, 0, 1 }));

    AAX_CChunkDataParser twoDoubles;
    twoDoubles.AddDouble ("a", 0.5);
    twoDoubles.AddDouble ("b", -2.0);
    // 4 header bytes + 2 × (4 name bytes + 8 value bytes) = 28; the value bytes are the IEEE 754
    // doubles 0.5 and -2.0.
    EXPECT_EQ (twoDoubles.GetChunkDataSize(), 28);
    EXPECT_EQ (write (twoDoubles), (Bytes { 1, 1, 1, 1,
                                            'd', '_', 'a', 0, 0x3F, 0xE0, 0, 0, 0, 0, 0, 0,
                                            'd', '_', 'b', 0, 0xC0, 0x00, 0, 0, 0, 0, 0, 0 }));

    AAX_CChunkDataParser strings;
    strings.AddString ("s", AAX_CString ("abc"));
    strings.AddInt32 ("n", -2);
    // "r_s\0" and "abc\0" are 4 bytes each, so the int32 entry starts at 12; -2 in two's
    // complement is FF FF FF FE.
    EXPECT_EQ (write (strings), (Bytes { 1, 1, 1, 1,
                                         'r', '_', 's', 0, 'a', 'b', 'c', 0,
                                         'l', '_', 'n', 0, 0xFF, 0xFF, 0xFF, 0xFE }))
        << "the entry after a string starts on the next multiple of four";
}

TEST (ChunkDataParserTest, NamesAndStringsArePaddedToFourBytes)
{
    struct Case { const char* name; int32_t namePart; };
    // namePart is tag + name + NUL rounded up to four: "a" 4 → 4, "ab" 5 → 8, "abcde" 8 → 8,
    // "abcdef" 9 → 12.
    for (const auto& c : { Case { "a", 4 }, Case { "ab", 8 }, Case { "abcde", 8 }, Case { "abcdef", 12 } })
    {
        AAX_CChunkDataParser parser;
        parser.AddInt32 (c.name, 7);
        EXPECT_EQ (parser.GetChunkDataSize(), 4 + c.namePart + 4) << "name " << c.name;

        const Bytes data = write (parser);
        EXPECT_EQ (data.size() % 4, 0u);
        EXPECT_EQ (Bytes (data.end() - 4, data.end()), (Bytes { 0, 0, 0, 7 })) << "name " << c.name;
    }

    struct StringCase { const char* value; int32_t valueField; };
    // A string value is padded the same way, its NUL included: "" 1 → 4, "abc" 4 → 4, "abcd" 5 →
    // 8, "abcdefgh" 9 → 12.
    for (const auto& c : { StringCase { "", 4 }, StringCase { "abc", 4 }, StringCase { "abcd", 8 }, StringCase { "abcdefgh", 12 } })
    {
        AAX_CChunkDataParser parser;
        parser.AddString ("a", AAX_CString (c.value));
        EXPECT_EQ (parser.GetChunkDataSize(), 4 + 4 + c.valueField) << "string \"" << c.value << "\"";
    }
}

TEST (ChunkDataParserTest, ReadsBackWhatItWrote)
{
    AAX_CChunkDataParser written;
    written.AddDouble ("gain", 0.1);
    written.AddString ("label", AAX_CString ("Hall"));
    written.AddInt32 ("count", -123456);
    // 1.0e-300 is far below the smallest float, so anything that passed the value through a float
    // would read back zero.
    written.AddDouble ("time", 1.0e-300);

    auto record = ChunkRecord::holding (write (written));
    // The version is set on the record by hand, so reading back 7 shows that LoadChunk takes it
    // from the record.
    record.get()->version = 7;

    AAX_CChunkDataParser read;
    EXPECT_TRUE (read.LoadChunk (record.get())) << "what was written reads whole";
    EXPECT_EQ (read.GetChunkVersion(), 7);

    double gain = 0, time = 0;
    int32_t count = 0;
    AAX_CString label;
    EXPECT_TRUE (read.FindDouble ("gain", &gain));
    EXPECT_TRUE (read.FindString ("label", &label));
    EXPECT_TRUE (read.FindInt32 ("count", &count));
    EXPECT_TRUE (read.FindDouble ("time", &time));
    EXPECT_EQ (gain, 0.1);
    EXPECT_STREQ (label.Get(), "Hall");
    EXPECT_EQ (count, -123456);
    EXPECT_EQ (time, 1.0e-300);

    // Writing the loaded parser again gives the original bytes only if the order and each value
    // survived the round trip.
    EXPECT_EQ (write (read), write (written)) << "same entries in the same order";
}

TEST (ChunkDataParserTest, ReadsEveryTypeTag)
{
    // One hand-built entry for each type tag; the "f_" and "s_" values are there only to be kept
    // and written back unchanged.
    const Bytes data = concat ({ header,
                                 text ("f_f"), { 0x3F, 0x80, 0, 0 },
                                 text ("l_l"), { 0, 0, 0, 42 },
                                 text ("d_d"), { 0x40, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18 },
                                 text ("s_s"), { 0xFF, 0xFE, 0, 0 },
                                 text ("r_r"), text ("xyz") });
    auto record = ChunkRecord::holding (data);

    AAX_CChunkDataParser parser;
    parser.LoadChunk (record.get());

    int32_t integer = 0;
    double real = 0;
    AAX_CString string;
    EXPECT_TRUE (parser.FindInt32 ("l", &integer));
    EXPECT_EQ (integer, 42);
    EXPECT_TRUE (parser.FindDouble ("d", &real));
    EXPECT_EQ (real, 3.141592653589793);
    EXPECT_TRUE (parser.FindString ("r", &string));
    EXPECT_STREQ (string.Get(), "xyz");

    EXPECT_FALSE (parser.FindDouble ("f", &real)) << "float entries are read but no getter returns them";
    EXPECT_FALSE (parser.FindInt32 ("s", &integer)) << "int16 entries are read but no getter returns them";
    EXPECT_EQ (write (parser), data) << "every entry was kept and writes back as it was read";
}

// FindName keeps a cursor: each search starts after the previous match and wraps to the first
// entry, so repeated searches for a duplicated name cycle through its entries.
TEST (ChunkDataParserTest, FindNameSearchesOnFromTheLastMatchAndWraps)
{
    AAX_CChunkDataParser parser;
    parser.AddInt32 ("x", 1);
    parser.AddInt32 ("y", 2);
    parser.AddInt32 ("x", 3);

    const AAX_CString x ("x"), y ("y"), z ("z");
    EXPECT_EQ (parser.FindName (x), 0);
    EXPECT_EQ (parser.FindName (x), 2) << "the search starts after the last match";
    EXPECT_EQ (parser.FindName (x), 0) << "and wraps after the last entry";
    EXPECT_EQ (parser.FindName (y), 1);
    EXPECT_EQ (parser.FindName (z), -1);
    EXPECT_EQ (parser.FindName (x), 2) << "a failed search keeps the cursor";

    // After the search above the cursor is at 2, so FindInt32 wraps to entry 0 and reads 1, not 3.
    int32_t value = 0;
    EXPECT_TRUE (parser.FindInt32 ("x", &value));
    EXPECT_EQ (value, 1);
}

TEST (ChunkDataParserTest, FindAnswersOnlyForTheTypeOfTheEntryFound)
{
    AAX_CChunkDataParser parser;
    parser.AddDouble ("v", 1.5);
    parser.AddInt32 ("v", 9);

    int32_t integer = 0;
    // The search lands on the double entry, index 0, and fails without writing integer, but the
    // cursor still moves to 0.
    EXPECT_FALSE (parser.FindInt32 ("v", &integer)) << "the first match is a double";
    EXPECT_EQ (integer, 0);

    double real = 0;
    // From cursor 0 the next "v" is the int32 entry at 1, so this fails; the second call starts
    // after 1, wraps to 0 and finds the double.
    EXPECT_FALSE (parser.FindDouble ("v", &real)) << "the search went on to the int32 entry";
    EXPECT_TRUE (parser.FindDouble ("v", &real));
    EXPECT_EQ (real, 1.5);
}

TEST (ChunkDataParserTest, MalformedChunksKeepTheEntriesBeforeTheFaultAndSaySo)
{
    // One int32 entry "a" = 5; with the header it makes 12 bytes, so keptBytes 12 means exactly
    // that entry survived.
    const Bytes good = concat ({ text ("l_a"), { 0, 0, 0, 5 } }); // 8 bytes
    const Bytes goodChunk = concat ({ header, good });

    struct Case
    {
        const char* what;
        Bytes data;
        int32_t declaredSize;
        size_t keptBytes; // of the data, the part the kept entries write back to
        bool readWhole;   // every entry up to the size, after the header
    };

    const auto sized = [] (const Bytes& data) { return int32_t (data.size()); };
    // Example, the last case: header and good end at 12, "r_b\0" ends at 16, "xy\0" at 19. A size
    // of 19 holds the string's NUL but not its padding to 20, and the load still counts as whole.
    // In "unknown tag" reading stops at "x_b", so the good entry after it is lost.
    const std::vector<Case> cases {
        { "no data", {}, 0, 0, false },
        { "header alone", header, 4, 0, true },
        { "negative size", goodChunk, -12, 0, false },
        { "bad header", concat ({ { 1, 1, 2, 1 }, good }), 12, 0, false },
        { "short header", { 1, 1, 1 }, 3, 0, false },
        { "name without a NUL", concat ({ goodChunk, { 'l', '_', 'b', 'c' } }), 16, 12, false },
        { "tag of one character", concat ({ goodChunk, text ("l"), { 0, 0, 0, 0, 0, 0 } }), 20, 12, false },
        { "empty tag", concat ({ goodChunk, { 0, 0, 0, 0, 0, 0, 0, 1 } }), 20, 12, false },
        { "unknown tag", concat ({ goodChunk, text ("x_b"), { 0, 0, 0, 1 }, good }), 28, 12, false },
        { "int32 past the end", concat ({ goodChunk, text ("l_b"), { 0, 0 } }), 18, 12, false },
        { "double past the end", concat ({ goodChunk, text ("d_b"), { 0, 0, 0, 0 } }), 20, 12, false },
        { "entry ends after its name", concat ({ goodChunk, text ("l_b") }), 16, 12, false },
        { "string without a NUL", concat ({ goodChunk, text ("r_b"), { 'x', 'y', 'z', 'w' } }), 20, 12, false },
        { "padding of the last string past the end", concat ({ goodChunk, text ("r_b"), text ("xy") }), 19, 19, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_LE (c.declaredSize, sized (c.data)) << "the record must hold what its size declares";
        auto record = ChunkRecord::holding (c.data, c.declaredSize);

        AAX_CChunkDataParser parser;
        // An entry added before loading shows that LoadChunk drops the earlier list even when the
        // chunk is refused.
        parser.AddInt32 ("stale", 1);
        EXPECT_EQ (parser.LoadChunk (record.get()), c.readWhole);

        int32_t stale = 0;
        EXPECT_FALSE (parser.FindInt32 ("stale", &stale)) << "loading replaces the list";

        if (c.keptBytes == 0)
        {
            EXPECT_EQ (parser.GetChunkDataSize(), 4) << "nothing is kept";
        }
        else
        {
            // The writer pads to a multiple of four, so the expected bytes are the kept prefix
            // padded with zeros; 19 kept bytes become 20.
            Bytes expected (c.data.begin(), c.data.begin() + long (c.keptBytes));
            expected.resize ((expected.size() + 3) & ~size_t { 3 }, 0);
            EXPECT_EQ (write (parser), expected);
        }
    }
}

TEST (ChunkDataParserTest, OverlongNamesAreCutTo255BytesAndReadingGoesOn)
{
    const std::string longName (300, 'n');
    AAX_CChunkDataParser written;
    written.AddInt32 (longName.c_str(), 1);
    written.AddInt32 ("after", 2);

    auto record = ChunkRecord::holding (write (written));
    AAX_CChunkDataParser read;
    read.LoadChunk (record.get());

    int32_t value = 0;
    // The two-byte "l_" tag leaves 253 of the 300 name bytes; finding "after" shows the reader
    // skipped the rest of the long name and went on.
    EXPECT_TRUE (read.FindInt32 (longName.substr (0, 253).c_str(), &value)) << "tag and name together are cut to 255 bytes";
    EXPECT_EQ (value, 1);
    EXPECT_TRUE (read.FindInt32 ("after", &value));
    EXPECT_EQ (value, 2);
}

TEST (ChunkDataParserTest, WriterRefusesAnEntryWhosePaddedSizeDoesNotFit)
{
    AAX_CChunkDataParser::DataValue entry;
    entry.type = AAX_CChunkDataParser::int32Type;
    entry.name = AAX_CString ("abc"); // name part 2 + 3 + 1 padded to 8, value 4

    // "l_abc\0" is 6 bytes, padded to 8, plus a 4-byte int32 value: 12.
    ASSERT_EQ (AAX_CChunkDataWriter::EntrySize (entry), 12u);

    // 14 bytes pass a check that leaves out the name's padding, but the entry needs 16.
    std::vector<uint8_t> tooSmall (14, 0xAA);
    AAX_CChunkDataWriter writer (tooSmall.data(), tooSmall.size());
    writer.WriteHeader();
    EXPECT_THROW (writer.WriteEntry (entry), std::out_of_range);
    EXPECT_EQ (writer.Offset(), 4u);
    EXPECT_EQ (tooSmall[4], 0xAA) << "nothing of the refused entry is written";

    // 4 header bytes + 12 entry bytes: 16 is the smallest buffer that holds the entry.
    std::vector<uint8_t> exact (16);
    AAX_CChunkDataWriter fits (exact.data(), exact.size());
    fits.WriteHeader();
    fits.WriteEntry (entry);
    EXPECT_EQ (fits.Offset(), 16u);

    std::vector<uint8_t> three (3);
    AAX_CChunkDataWriter noRoomForHeader (three.data(), three.size());
    EXPECT_THROW (noRoomForHeader.WriteHeader(), std::out_of_range);
}

TEST (ChunkDataParserTest, NullChunksAreRefused)
{
    AAX_CChunkDataParser parser;
    parser.AddInt32 ("a", 1);
    EXPECT_EQ (parser.GetChunkData (nullptr), resultNullObject);

    // A null load still empties the list, back to the 4-byte header alone, and sets the version to
    // -1.
    EXPECT_FALSE (parser.LoadChunk (nullptr));
    EXPECT_EQ (parser.GetChunkDataSize(), 4);
    EXPECT_EQ (parser.GetChunkVersion(), -1);
}

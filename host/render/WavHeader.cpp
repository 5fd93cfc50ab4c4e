#include "WavHeader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>

namespace
{
[[noreturn]] void Unreadable (const std::string& path, const std::string& why)
{
    throw std::runtime_error (path + ": not a readable WAV file (" + why + ")");
}

[[noreturn]] void Unsupported (const std::string& path, const std::string& what)
{
    throw std::runtime_error (path + ": " + what
                              + " is unsupported; only 8-, 16-, 24- and 32-bit PCM and 32-bit float can be rendered");
}

bool ReadBytes (juce::InputStream& stream, void* destination, int size)
{
    return stream.read (destination, size) == size;
}

uint16_t Read16 (const uint8_t* bytes) { return juce::ByteOrder::littleEndianShort (bytes); }
uint32_t Read32 (const uint8_t* bytes) { return juce::ByteOrder::littleEndianInt (bytes); }
uint64_t Read64 (const uint8_t* bytes) { return juce::ByteOrder::littleEndianInt64 (bytes); }

bool Prints (char c) { return c >= 0x20 && c <= 0x7e; }

// A chunk ID as text; bytes that do not print show as '?'.
std::string Printable (const std::string& id)
{
    std::string text (id);
    std::replace_if (text.begin(), text.end(), [] (char c) { return ! Prints (c); }, '?');
    return text;
}

// The encodings a user may meet by name, the others by their code.
std::string EncodingName (uint32_t code)
{
    switch (code)
    {
        case 0x0002: return "Microsoft ADPCM";
        case 0x0006: return "A-law";
        case 0x0007: return "mu-law";
        case 0x0011: return "IMA ADPCM";
        case 0x0050: return "MPEG audio";
        case 0x0055: return "MP3";
        default: break;
    }

    char text[32];
    std::snprintf (text, sizeof (text), "encoding 0x%04x", unsigned (code));
    return text;
}

struct Format
{
    uint32_t code;
    int channels;
    uint32_t sampleRate;
    int blockAlign;
    int bits;
};

constexpr uint32_t pcm = 1, ieeeFloat = 3, extensible = 0xfffe;

Format ReadFormat (juce::InputStream& stream, uint64_t size, const std::string& path)
{
    if (size < 16)
        Unreadable (path, "its format chunk of " + std::to_string (size) + " bytes is too short");

    uint8_t bytes[40] = {};
    if (! ReadBytes (stream, bytes, int (std::min<uint64_t> (size, sizeof (bytes)))))
        Unreadable (path, "its format chunk cannot be read");

    Format format { Read16 (bytes), Read16 (bytes + 2), Read32 (bytes + 4), Read16 (bytes + 12), Read16 (bytes + 14) };
    if (format.code != extensible)
        return format;

    // The extensible form names its encoding by a GUID: a format code and the
    // standard tail, or PCM with the ambisonic tail.
    if (size < 40)
        Unreadable (path, "its extensible format chunk of " + std::to_string (size) + " bytes is too short");

    static const uint8_t standardTail[12] = { 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };
    static const uint8_t ambisonicTail[12] = { 0x21, 0x07, 0xd3, 0x11, 0x86, 0x44, 0xc8, 0xc1, 0xca, 0x00, 0x00, 0x00 };
    format.code = Read32 (bytes + 24);
    if (std::memcmp (bytes + 28, standardTail, 12) != 0
        && ! (format.code == pcm && std::memcmp (bytes + 28, ambisonicTail, 12) == 0))
        Unsupported (path, "the sub-format of its extensible format chunk");

    return format;
}

// Only what decodes exactly: a sample in whole bytes, frames packed without gaps.
void CheckDecodable (const Format& format, const std::string& path)
{
    const auto bits = std::to_string (format.bits);
    if (format.code == pcm)
    {
        if (format.bits != 8 && format.bits != 16 && format.bits != 24 && format.bits != 32)
            Unsupported (path, bits + "-bit PCM");
    }
    else if (format.code == ieeeFloat)
    {
        if (format.bits != 32)
            Unsupported (path, bits + "-bit float");
    }
    else
        Unsupported (path, EncodingName (format.code));

    if (const int frameBytes = format.channels * format.bits / 8; format.blockAlign != frameBytes)
        throw std::runtime_error (path + ": frames of " + std::to_string (format.blockAlign) + " bytes for "
                                  + std::to_string (format.channels) + " channels of " + bits
                                  + " bits are unsupported (they take " + std::to_string (frameBytes) + ")");

    if (format.sampleRate == 0)
        throw std::runtime_error (path + ": its header gives a sample rate of 0 Hz");
}

int64_t AtMostInt64 (uint64_t value)
{
    return int64_t (std::min<uint64_t> (value, uint64_t (std::numeric_limits<int64_t>::max() / 2)));
}

// A writer that streams cannot go back to give the audio's size once it is
// known, and leaves one of these in its place. A size of 0 is no such
// placeholder: it is an empty file's, whatever follows it.
bool IsLengthUnknown (uint64_t dataSize)
{
    return dataSize == 0x7ffff000 || dataSize == 0xffffffff;
}

// Bytes enough for a frame; a lone byte is a stray pad byte, never audio.
bool AudioSized (int64_t bytes, int bytesPerFrame)
{
    return bytesPerFrame > 0 && bytes >= bytesPerFrame && bytes > 1;
}

// The size of the chunk whose header starts there, when its ID prints as
// every chunk's does; audio rarely looks like that.
std::optional<uint64_t> ChunkSizeAt (juce::InputStream& stream, int64_t position, int64_t fileSize)
{
    uint8_t header[8];
    if (position + 8 > fileSize || ! stream.setPosition (position) || ! ReadBytes (stream, header, sizeof (header))
        || ! std::all_of (header, header + 4, [] (uint8_t c) { return Prints (char (c)); }))
        return std::nullopt;
    return Read32 (header + 4);
}

bool WholeChunkAt (juce::InputStream& stream, int64_t position, int64_t fileSize)
{
    const auto size = ChunkSizeAt (stream, position, fileSize);
    return size && *size <= uint64_t (fileSize - position - 8);
}

// The bytes from the end of the whole chunks that start there to the file's
// end, which no whole chunk holds; whether they start with a chunk the file
// cuts short.
struct Unchunked
{
    int64_t bytes = 0;
    bool chunkCutShort = false;
};

Unchunked UnchunkedBytesAfter (juce::InputStream& stream, int64_t position, int64_t fileSize)
{
    while (position < fileSize)
    {
        const auto size = ChunkSizeAt (stream, position, fileSize);
        if (! size || *size > uint64_t (fileSize - position - 8))
            return { fileSize - position, size.has_value() };
        position += 8 + int64_t (*size + (*size & 1));
    }
    return {};
}

std::string Counted (int64_t count, const std::string& one, const std::string& many)
{
    return std::to_string (count) + " " + (count == 1 ? one : many);
}
} // namespace

WavHeader WavHeader::Read (juce::InputStream& stream, const std::string& path)
{
    const int64_t fileSize = stream.getTotalLength();

    uint8_t start[12];
    if (! ReadBytes (stream, start, sizeof (start)))
        Unreadable (path, "too short for a WAV header");

    const std::string form (reinterpret_cast<const char*> (start), 4);
    if (form == "RIFX")
        Unsupported (path, "big-endian (RIFX) WAV");
    if (form != "RIFF" && form != "RF64")
        Unreadable (path, "no RIFF header");
    if (std::memcmp (start + 8, "WAVE", 4) != 0)
        Unreadable (path, "a RIFF file, but not of WAVE audio");

    // RF64 keeps the sizes that do not fit 32 bits in its ds64 chunk.
    const bool rf64 = form == "RF64";
    int64_t riffEnd = 8 + int64_t (Read32 (start + 4));
    std::optional<uint64_t> rf64DataSize;
    std::optional<Format> format;
    std::optional<std::pair<int64_t, uint64_t>> data; // where it starts, the size claimed
    bool beyondRiff = false, secondDataChunk = false, lengthUnknown = false;

    for (int64_t position = 12; position + 8 <= fileSize;)
    {
        // Writers that stream, or are stopped, may leave a RIFF size too
        // small for the chunks; what follows it is read only when the
        // format or the audio is still missing, so that anything appended
        // after a whole file stays unread.
        if (position + 8 > riffEnd)
        {
            if (format && data)
                break;
            beyondRiff = true;
        }

        uint8_t chunkHeader[8];
        if (! stream.setPosition (position) || ! ReadBytes (stream, chunkHeader, sizeof (chunkHeader)))
            break;

        const std::string id (reinterpret_cast<const char*> (chunkHeader), 4);
        const int64_t bodyStart = position + 8;
        uint64_t size = Read32 (chunkHeader + 4);
        const bool sizeInDs64 = rf64 && id == "data" && rf64DataSize;
        if (sizeInDs64)
            size = *rf64DataSize;

        // Common readers take the first data chunk and pass over the others.
        const bool laterData = id == "data" && data;
        secondDataChunk = secondDataChunk || laterData;

        // Audio of a length its header does not know is read to the file's
        // end, when it is the last chunk: no whole chunk follows where its
        // size would end it, and there is a frame's worth to read.
        if (id == "data" && ! laterData && format && ! sizeInDs64 && IsLengthUnknown (size)
            && AudioSized (fileSize - bodyStart, format->blockAlign)
            && ! WholeChunkAt (stream, bodyStart + int64_t (size + (size & 1)), fileSize))
        {
            data.emplace (bodyStart, size);
            lengthUnknown = true;
            break;
        }

        if (size > uint64_t (fileSize - bodyStart))
        {
            if (id == "data") // the audio ends early: the frames that are there are read
            {
                if (! laterData)
                    data.emplace (bodyStart, size);
                break;
            }
            if (format && data) // a chunk after the audio was cut short: the audio is whole
                break;
            Unreadable (path, "its \"" + Printable (id) + "\" chunk claims " + std::to_string (size)
                                  + " bytes; the file ends " + std::to_string (fileSize - bodyStart) + " bytes into it");
        }

        if (id == "fmt ")
            format = ReadFormat (stream, size, path);
        else if (id == "data" && ! laterData)
            data.emplace (bodyStart, size);
        else if (rf64 && id == "ds64")
        {
            uint8_t sizes[16];
            if (size < 28 || ! ReadBytes (stream, sizes, sizeof (sizes)))
                Unreadable (path, "its ds64 chunk of " + std::to_string (size) + " bytes is too short");
            riffEnd = 8 + AtMostInt64 (Read64 (sizes));
            rf64DataSize = Read64 (sizes + 8);
        }

        position = bodyStart + int64_t (size + (size & 1));
    }

    if (! format)
        Unreadable (path, "no format chunk");
    CheckDecodable (*format, path);
    if (! data)
        Unreadable (path, "no data chunk");

    // Other programs read no audio there, and nor is any rendered: what
    // follows may be metadata, or anything at all.
    if (data->second == 0)
    {
        const auto after = UnchunkedBytesAfter (stream, data->first, fileSize).bytes;
        throw std::runtime_error (path + ": holds no audio: its data chunk is empty"
                                  + (after > 0 ? ", and " + Counted (after, "byte follows", "bytes follow")
                                                     + " it that no whole chunk holds"
                                               : std::string()));
    }

    WavHeader header;
    header.floatingPoint = format->code == ieeeFloat;
    header.channels = format->channels;
    header.sampleRate = format->sampleRate;
    header.bitsPerSample = format->bits;
    header.bytesPerFrame = format->blockAlign;
    header.dataStart = data->first;
    if (beyondRiff)
        header.riffSizeTooSmall = riffEnd - 8;
    header.secondDataChunk = secondDataChunk;
    if (header.bytesPerFrame <= 0) // no channels: refused by the caller
        return header;

    const int64_t framesToTheEnd = (fileSize - header.dataStart) / header.bytesPerFrame;
    if (lengthUnknown)
    {
        header.framesClaimed = framesToTheEnd;
        header.framesPresent = framesToTheEnd;
        return header;
    }

    header.framesClaimed = AtMostInt64 (data->second / uint64_t (header.bytesPerFrame));
    header.framesPresent = std::min (header.framesClaimed, framesToTheEnd);

    // Bytes after the audio that no chunk holds may be frames the header
    // does not count: they are left unread, as the header says, and counted.
    if (const auto size = data->second; size < uint64_t (fileSize - header.dataStart))
    {
        // A chunk cut short after the audio is taken for metadata, not audio.
        const auto unchunked = UnchunkedBytesAfter (stream, header.dataStart + int64_t (size + (size & 1)), fileSize);
        if (! unchunked.chunkCutShort && AudioSized (unchunked.bytes, header.bytesPerFrame))
            header.framesUnread = unchunked.bytes / header.bytesPerFrame;
    }
    return header;
}

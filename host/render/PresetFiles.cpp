/*
 * Saves a plug-in chunk as a preset file and loads it back. ReadPresetFile first checks the file's
 * size, magic and format version. It then reads the fields with PresetReader, checks the checksum
 * and that nothing follows it, and copies the fields into a new HostChunk. PresetFileBytes writes
 * the same fields in the same order. SaveChunkOf and RestorePreset move chunks between a preset
 * and a running instance, and RestorePreset refuses a preset of another effect or a chunk the
 * plug-in does not keep.
 */
#include "PresetFiles.h"

#include "HostIdentifiers.h"
#include "WavFiles.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>

namespace
{
// "AAXCHUNK", a format version, the effect ID (its length, then its bytes),
// the chunk's ID, version, name (32 bytes) and data (its size, then its
// bytes), then the CRC-32 of everything before it; numbers big-endian.
const char magic[8] = { 'A', 'A', 'X', 'C', 'H', 'U', 'N', 'K' };
constexpr int formatVersion = 1;
constexpr int nameLength = 32;
// 1 MiB. A larger file is refused before it is loaded.
constexpr juce::int64 largestFile = 1 << 20;

uint32_t Checksum (const void* data, size_t size)
{
    // crc32 given a null buffer returns zlib's starting value, so this is the standard CRC-32 of
    // the bytes.
    return uint32_t (crc32 (crc32 (0, nullptr, 0), static_cast<const Bytef*> (data), uInt (size)));
}

// Reads a preset's fields in order, refusing to read past the end.
class PresetReader
{
public:
    PresetReader (const std::string& path, const juce::MemoryBlock& bytes)
        : mPath (path), mBytes (static_cast<const uint8_t*> (bytes.getData())), mSize (bytes.getSize())
    {
    }

    uint32_t Number()
    {
        const auto* bytes = Take (4);
        // Big-endian, so the bytes 00 00 01 02 give 258.
        return uint32_t (bytes[0]) << 24 | uint32_t (bytes[1]) << 16 | uint32_t (bytes[2]) << 8 | bytes[3];
    }

    const uint8_t* Take (size_t count)
    {
        // Compares against the bytes that are left instead of adding count to the offset, so a
        // huge count read from a damaged file cannot wrap around and pass.
        if (count > mSize - mOffset)
            throw std::runtime_error (mPath + ": the preset is damaged (it ends early)");
        // Returns where the field starts and moves the offset past it.
        return mBytes + std::exchange (mOffset, mOffset + count);
    }

    size_t Offset() const { return mOffset; }
    bool AtEnd() const { return mOffset == mSize; }

private:
    // A reference to the caller's path, so the reader must not outlive that string.
    const std::string& mPath;
    const uint8_t* const mBytes;
    const size_t mSize;
    size_t mOffset = 0;
};
} // namespace

Preset ReadPresetFile (const std::string& path)
{
    const auto file = RegularFileAt (path);
    if (file.getSize() > largestFile)
        throw std::runtime_error (path + ": is no preset (far too large)");

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        throw std::runtime_error (path + ": cannot be read");

    // Checked before the reader runs, so any other file is reported as not a preset rather than as
    // a damaged one.
    if (bytes.getSize() < sizeof (magic) || std::memcmp (bytes.getData(), magic, sizeof (magic)) != 0)
        throw std::runtime_error (path + ": is no preset saved with --save-preset");

    PresetReader reader (path, bytes);
    reader.Take (sizeof (magic));
    if (const auto version = reader.Number(); version != formatVersion)
        throw std::runtime_error (path + ": is a preset of format " + std::to_string (version)
                                  + ", which this host does not read");

    Preset preset;
    const auto idLength = reader.Number();
    const auto* id = reader.Take (idLength);
    preset.effectID.assign (reinterpret_cast<const char*> (id), idLength);

    const auto chunkID = reader.Number();
    const auto chunkVersion = int32_t (reader.Number());
    const auto* name = reader.Take (nameLength);
    const auto dataSize = reader.Number();
    const auto* data = reader.Take (dataSize);

    // The checksum covers every byte before it. The next four bytes must hold it and must be the
    // last in the file.
    const auto checked = reader.Offset();
    if (reader.Number() != Checksum (bytes.getData(), checked) || ! reader.AtEnd())
        throw std::runtime_error (path + ": the preset is damaged (its checksum does not match)");

    preset.chunk = HostChunk (dataSize);
    auto& record = *preset.chunk.Record();
    record.chunkID = chunkID;
    record.version = chunkVersion;
    std::memcpy (record.name, name, nameLength);
    // Ends the name with a terminator, since the file's 32 name bytes need not hold a zero.
    record.name[nameLength - 1] = '\0';
    if (dataSize > 0)
        std::memcpy (preset.chunk.Data(), data, dataSize);
    return preset;
}

juce::MemoryBlock PresetFileBytes (const Preset& preset)
{
    const auto& record = *preset.chunk.Record();
    const auto data = preset.chunk.Contents();

    juce::MemoryOutputStream out;
    out.write (magic, sizeof (magic));
    out.writeIntBigEndian (formatVersion);
    out.writeIntBigEndian (int (preset.effectID.size()));
    out.write (preset.effectID.data(), preset.effectID.size());
    out.writeIntBigEndian (int (record.chunkID));
    out.writeIntBigEndian (record.version);
    char name[nameLength] = {};
    // At most 31 characters are copied and the rest stays zero, so the stored name always ends in
    // a zero byte.
    std::memcpy (name, record.name, strnlen (record.name, nameLength - 1));
    out.write (name, nameLength);
    out.writeIntBigEndian (int (data.size()));
    out.write (data.data(), data.size());
    // Computed over everything written so far, which is the same span that ReadPresetFile checks.
    out.writeIntBigEndian (int (Checksum (out.getData(), out.getDataSize())));
    return out.getMemoryBlock();
}

HostChunk SaveChunkOf (HostEffectInstance& instance, AAX_CTypeID chunkID)
{
    HostChunk chunk;
    if (const auto result = instance.SaveChunk (chunkID, chunk); result != resultSuccess)
        throw std::runtime_error ("the plug-in did not give its chunk " + FourCharCodeText (chunkID) + " ("
                                  + std::to_string (result) + ")");
    return chunk;
}

void RestorePreset (HostEffectInstance& instance, const std::string& effectID, const Preset& preset)
{
    if (preset.effectID != effectID)
        throw std::invalid_argument ("the preset is one of \"" + preset.effectID + "\", not of \"" + effectID + "\"");

    auto& parameters = instance.Parameters();
    const auto chunkID = preset.chunk.Record()->chunkID;
    int32_t chunks = 0;
    parameters.GetNumberOfChunks (&chunks);
    bool kept = false;
    // Stops at the first index whose ID matches. An index whose lookup fails counts as no match.
    for (int32_t index = 0; index < chunks && ! kept; ++index)
    {
        AAX_CTypeID id = 0;
        kept = parameters.GetChunkIDFromIndex (index, &id) == resultSuccess && id == chunkID;
    }
    if (! kept)
        throw std::invalid_argument ("the preset holds a chunk " + FourCharCodeText (chunkID)
                                     + ", which the plug-in does not keep");

    if (const auto result = instance.RestoreChunk (preset.chunk); result != resultSuccess)
        throw std::invalid_argument ("the plug-in refused the preset (" + std::to_string (result) + ")");
}

/*
 * Builds WAV files as byte strings that are joined together. Integers are written little-endian,
 * and chunks can carry their true size or any size the caller claims, so a header can disagree
 * with the data after it. Plain and extensible format chunks, a RIFF wrapper and 16-bit or float
 * sample data combine into whole files.
 */
#pragma once

// WAV files byte by byte, for headers no writer makes.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The low byte comes first: 0x1234 in 2 bytes gives 0x34 then 0x12.
inline std::string LittleEndian (uint64_t value, int bytes)
{
    std::string text;
    for (int i = 0; i < bytes; ++i)
        text += char ((value >> (8 * i)) & 0xff);
    return text;
}

inline std::string Chunk (const std::string& id, const std::string& body, uint64_t claimedSize)
{
    return id + LittleEndian (claimedSize, 4) + body;
}

inline std::string Chunk (const std::string& id, const std::string& body)
{
    // An odd-sized body gets a zero pad byte that its size field does not count.
    return Chunk (id, body, body.size()) + (body.size() % 2 == 1 ? std::string (1, '\0') : std::string());
}

inline std::string FormatBody (int format, int channels, uint32_t rate, int bits, int blockAlign)
{
    // The byte rate is rate times block align: 48000 × 4 = 192000 for 16-bit stereo.
    return LittleEndian (uint64_t (format), 2) + LittleEndian (uint64_t (channels), 2) + LittleEndian (rate, 4)
         + LittleEndian (uint64_t (rate) * uint64_t (blockAlign), 4) + LittleEndian (uint64_t (blockAlign), 2)
         + LittleEndian (uint64_t (bits), 2);
}

inline std::string FormatChunk (int format, int channels, uint32_t rate, int bits)
{
    return Chunk ("fmt ", FormatBody (format, channels, rate, bits, channels * bits / 8));
}

// An extensible format chunk whose sub-format is the given format code.
inline std::string ExtensibleFormatChunk (int subFormat, int channels, uint32_t rate, int bits)
{
    // The 22 extension bytes are valid bits (2), a zero channel mask (4), the sub-format code (4)
    // and the 12 fixed bytes that follow.
    return Chunk ("fmt ", FormatBody (0xfffe, channels, rate, bits, channels * bits / 8) + LittleEndian (22, 2)
                              + LittleEndian (uint64_t (bits), 2) + LittleEndian (0, 4) + LittleEndian (uint64_t (subFormat), 4)
                              + std::string ("\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 12));
}

inline std::string Riff (const std::string& chunks, const std::string& form = "RIFF")
{
    // The size field counts "WAVE" plus the chunks, but not the form tag or the size field itself.
    return form + LittleEndian (chunks.size() + 4, 4) + "WAVE" + chunks;
}

// Frames of 16-bit samples, all at a quarter of full scale.
inline std::string Pcm16 (int samples)
{
    std::string data;
    for (int i = 0; i < samples; ++i)
        data += LittleEndian (0x2000, 2);
    return data;
}

inline std::string Float32 (const std::vector<float>& samples)
{
    std::string data (samples.size() * sizeof (float), '\0');
    // The floats are copied in the machine's own byte order.
    std::memcpy (data.data(), samples.data(), data.size());
    return data;
}

// The render's WAV file as other programs read it: the header non-PCM data
// asks for, field by field, and RF64 once the sizes outgrow 32 bits.

#include "FloatWavWriter.h"
#include "SameSamples.h"
#include "WavHeader.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cstring>

namespace
{
// Expected in the header's sample-rate field and in bytes per second (44100 × 4 × channels).
constexpr double rate = 44100.0;

// WAV and RF64 fields are little-endian, whatever the platform's byte order.
uint32_t Read32 (const juce::MemoryBlock& bytes, size_t at)
{
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (bytes.getData()) + at);
}

uint16_t Read16 (const juce::MemoryBlock& bytes, size_t at)
{
    return juce::ByteOrder::littleEndianShort (static_cast<const char*> (bytes.getData()) + at);
}

uint64_t Read64 (const juce::MemoryBlock& bytes, size_t at)
{
    return juce::ByteOrder::littleEndianInt64 (static_cast<const char*> (bytes.getData()) + at);
}

// Reads a four-character chunk ID at the given offset.
std::string Text (const juce::MemoryBlock& bytes, size_t at)
{
    return std::string (static_cast<const char*> (bytes.getData()) + at, 4);
}

// Frames of a ramp, written in two calls as a render writes blocks.
juce::AudioBuffer<float> Ramp (int channels, int frames)
{
    // Channel 0 rises from 1/frames to 1, and the other channel falls from -0.5/frames to -0.5.
    // For 7 frames, channel 0 runs 1/7, 2/7, …, 1.
    juce::AudioBuffer<float> samples (channels, frames);
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < frames; ++i)
            samples.setSample (channel, i, float (i + 1) / float (frames) * (channel == 0 ? 1.0f : -0.5f));
    return samples;
}

juce::MemoryBlock Written (const juce::AudioBuffer<float>& samples, int64_t mostFrames)
{
    juce::MemoryOutputStream stream;
    // mostFrames is the most frames the writer is told to expect. Passing a count past the 32-bit
    // limit makes it choose RF64 before anything is written.
    FloatWavWriter writer (stream, samples.getNumChannels(), rate, mostFrames);
    // 7 frames split as 3 then 4, so the second Write must continue where the first stopped.
    const int half = samples.getNumSamples() / 2;
    writer.Write (samples.getArrayOfReadPointers(), half);
    // For mono, both entries point into channel 0.
    const float* rest[2] = { samples.getReadPointer (0) + half,
                             samples.getReadPointer (samples.getNumChannels() - 1) + half };
    writer.Write (rest, samples.getNumSamples() - half);
    EXPECT_TRUE (writer.Finish());
    EXPECT_EQ (writer.FramesWritten(), samples.getNumSamples());
    return stream.getMemoryBlock();
}

// The file as JUCE reads it.
juce::AudioBuffer<float> ReadBack (const juce::MemoryBlock& bytes)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::MemoryInputStream (bytes, false), true));
    juce::AudioBuffer<float> samples;
    if (reader != nullptr)
    {
        samples.setSize (int (reader->numChannels), int (reader->lengthInSamples));
        reader->read (&samples, 0, int (reader->lengthInSamples), 0, true, true);
    }
    return samples;
}
} // namespace

TEST (FloatWavWriter, WritesTheFormatAndFactChunksOfFloatData)
{
    for (const int channels : { 1, 2 })
    {
        const auto samples = Ramp (channels, 7);
        const auto bytes = Written (samples, 7);
        const uint32_t dataSize = uint32_t (7 * channels * 4);
        // 58 header bytes: 12 for RIFF/WAVE, 26 for fmt (8 + 18), 12 for fact (8 + 4) and 8 for
        // the data chunk's header. For mono, that gives 58 + 28 = 86 bytes.
        ASSERT_EQ (bytes.getSize(), 58 + dataSize) << channels << " channels";

        // wide selects a 32-bit read, otherwise the field is 16 bits.
        struct Field { const char* name; size_t at; uint32_t expected; bool wide; };
        const Field fields[] = {
            { "RIFF size", 4, 50 + dataSize, true },
            { "format chunk size", 16, 18, true },
            { "format code (IEEE float)", 20, 3, false },
            { "channels", 22, uint32_t (channels), false },
            { "sample rate", 24, 44100, true },
            { "bytes per second", 28, uint32_t (44100 * 4 * channels), true },
            { "bytes per frame", 32, uint32_t (4 * channels), false },
            { "bits per sample", 34, 32, false },
            { "extension size", 36, 0, false },
            { "fact chunk size", 42, 4, true },
            { "frames in the fact chunk", 46, 7, true },
            { "data size", 54, dataSize, true },
        };
        for (const auto& [id, at] : { std::pair ("RIFF", 0), std::pair ("WAVE", 8), std::pair ("fmt ", 12),
                                      std::pair ("fact", 38), std::pair ("data", 50) })
            EXPECT_EQ (Text (bytes, size_t (at)), id) << channels << " channels";
        for (const auto& field : fields)
            EXPECT_EQ (field.wide ? Read32 (bytes, field.at) : Read16 (bytes, field.at), field.expected)
                << field.name << ", " << channels << " channels";

        EXPECT_TRUE (SameSamples (ReadBack (bytes), samples)) << channels << " channels";
    }
}

TEST (FloatWavWriter, WritesRF64WhereTheSizesOutgrow32Bits)
{
    // Stereo float costs 8 bytes per frame, and the RIFF size is 50 + 8 × frames. This is the most
    // frames whose size still fits in 0xffffffff.
    const int64_t largestRiff = (int64_t (0xffffffffu) - 50) / 8; // stereo frames
    EXPECT_FALSE (FloatWavWriter::NeedsRf64 (2, largestRiff));
    EXPECT_TRUE (FloatWavWriter::NeedsRf64 (2, largestRiff + 1));

    const auto samples = Ramp (2, 5);
    // Only 5 frames are written, but the declared maximum forces RF64.
    const auto bytes = Written (samples, largestRiff + 1);
    const uint64_t dataSize = 5 * 2 * 4;
    // 94 header bytes: 12 for RF64/WAVE, 36 for ds64 (8 + 28), 26 for fmt, 12 for fact and 8 for
    // the data header.
    ASSERT_EQ (bytes.getSize(), 94 + dataSize);

    EXPECT_EQ (Text (bytes, 0), "RF64");
    EXPECT_EQ (Read32 (bytes, 4), 0xffffffffu);
    EXPECT_EQ (Text (bytes, 12), "ds64");
    EXPECT_EQ (Read32 (bytes, 16), 28u);
    // The 64-bit form size is again the file size minus 8: 94 + 40 - 8 = 86 + 40.
    EXPECT_EQ (Read64 (bytes, 20), 86 + dataSize) << "the form's size";
    EXPECT_EQ (Read64 (bytes, 28), dataSize) << "the data's size";
    EXPECT_EQ (Read64 (bytes, 36), 5u) << "the frames";
    EXPECT_EQ (Text (bytes, 48), "fmt ");
    EXPECT_EQ (Read32 (bytes, 52), 18u);
    EXPECT_EQ (Text (bytes, 74), "fact");
    // A 32-bit field of 0xffffffff means the real value is read from ds64.
    EXPECT_EQ (Read32 (bytes, 82), 0xffffffffu) << "frames are in ds64";
    EXPECT_EQ (Text (bytes, 86), "data");
    EXPECT_EQ (Read32 (bytes, 90), 0xffffffffu) << "the size is in ds64";

    EXPECT_TRUE (SameSamples (ReadBack (bytes), samples)) << "as JUCE reads it";

    juce::MemoryInputStream stream (bytes, false);
    // The project's own header reader must also find the 5 frames and the data starting at offset
    // 94.
    const auto header = WavHeader::Read (stream, "rf64.wav");
    EXPECT_EQ (header.framesPresent, 5);
    EXPECT_EQ (header.dataStart, 94);
    EXPECT_TRUE (header.floatingPoint);
}

/*
 * Writes a WAV file of interleaved little-endian 32-bit floats in one pass. The constructor writes
 * a header sized for zero frames. Write interleaves and appends each block while counting frames,
 * and Finish seeks back to the start and writes the header again with the final sizes. RIFF or
 * RF64 is chosen once, from the most frames expected, and that choice fixes the header's length,
 * so the second header covers exactly the bytes of the first.
 */
#include "FloatWavWriter.h"

#include <limits>
#include <stdexcept>

namespace
{
constexpr uint32_t ieeeFloat = 3;
constexpr int bytesPerSample = 4;

// The chunks before the samples: the form's 12 bytes, an 18-byte format
// chunk, a fact chunk and the data chunk's header; RF64 puts its 36-byte
// ds64 chunk first.
constexpr int64_t riffHeaderSize = 12 + (8 + 18) + (8 + 4) + 8;
constexpr int64_t rf64HeaderSize = riffHeaderSize + (8 + 28);
// Put in each 32-bit size field of an RF64 file, whose real sizes the ds64 chunk holds.
constexpr uint32_t sizeInDs64 = 0xffffffffu;

int64_t DataSize (int numChannels, int64_t frames)
{
    return frames * numChannels * bytesPerSample;
}

void Text (juce::OutputStream& stream, const char* fourCharacters)
{
    stream.write (fourCharacters, 4);
}
} // namespace

// With two channels a frame is 8 bytes, so 50 + 8 × frames must stay within 4294967295: 536870905
// frames fit, and 536870906 need RF64.
bool FloatWavWriter::NeedsRf64 (int numChannels, int64_t frames)
{
    // A RIFF form's size counts all but its first 8 bytes.
    return riffHeaderSize - 8 + DataSize (numChannels, frames) > int64_t (std::numeric_limits<uint32_t>::max());
}

FloatWavWriter::FloatWavWriter (juce::OutputStream& stream, int numChannels, double sampleRate, int64_t mostFrames)
    : mStream (stream),
      mNumChannels (numChannels),
      mSampleRate (uint32_t (sampleRate)),
      mRf64 (NeedsRf64 (numChannels, mostFrames))
{
    WriteHeader();
}

void FloatWavWriter::WriteHeader()
{
    const int64_t dataSize = DataSize (mNumChannels, mFrames);
    const int blockAlign = mNumChannels * bytesPerSample;

    if (mRf64)
    {
        Text (mStream, "RF64");
        mStream.writeInt (int (sizeInDs64));
        Text (mStream, "WAVE");
        Text (mStream, "ds64");
        mStream.writeInt (28);
        mStream.writeInt64 (rf64HeaderSize - 8 + dataSize);
        mStream.writeInt64 (dataSize);
        mStream.writeInt64 (mFrames);
        mStream.writeInt (0); // no table of other chunks' sizes
    }
    else
    {
        Text (mStream, "RIFF");
        mStream.writeInt (int (uint32_t (riffHeaderSize - 8 + dataSize)));
        Text (mStream, "WAVE");
    }

    Text (mStream, "fmt ");
    mStream.writeInt (18);
    mStream.writeShort (short (ieeeFloat));
    mStream.writeShort (short (mNumChannels));
    mStream.writeInt (int (mSampleRate));
    // Bytes per second: 48000 Hz in stereo gives 48000 × 8 = 384000.
    mStream.writeInt (int (mSampleRate * uint32_t (blockAlign)));
    mStream.writeShort (short (blockAlign));
    mStream.writeShort (short (8 * bytesPerSample));
    mStream.writeShort (0); // no extension

    Text (mStream, "fact");
    mStream.writeInt (4);
    mStream.writeInt (int (mRf64 ? sizeInDs64 : uint32_t (mFrames)));

    Text (mStream, "data");
    mStream.writeInt (int (mRf64 ? sizeInDs64 : uint32_t (dataSize)));
}

void FloatWavWriter::Write (const float* const* channels, int frames)
{
    using Source = juce::AudioData::Pointer<juce::AudioData::Float32, juce::AudioData::NativeEndian,
                                            juce::AudioData::NonInterleaved, juce::AudioData::Const>;
    using Destination = juce::AudioData::Pointer<juce::AudioData::Float32, juce::AudioData::LittleEndian,
                                                 juce::AudioData::Interleaved, juce::AudioData::NonConst>;

    // The buffer only grows, and every smaller block reuses it.
    if (frames > mInterleavedFrames)
    {
        mInterleaved.malloc (size_t (frames) * size_t (mNumChannels));
        mInterleavedFrames = frames;
    }

    // A stride of mNumChannels puts channel c at every such slot from c on, little-endian.
    for (int channel = 0; channel < mNumChannels; ++channel)
        Destination (mInterleaved.get() + channel, mNumChannels).convertSamples (Source (channels[channel]), frames);

    mStream.write (mInterleaved, size_t (frames) * size_t (mNumChannels) * bytesPerSample);
    mFrames += frames;
}

bool FloatWavWriter::Finish()
{
    if (! mRf64 && NeedsRf64 (mNumChannels, mFrames))
        throw std::logic_error ("more frames were written than the WAV header was made for");

    mStream.flush();
    // A stream that cannot go back leaves the header with the sizes it had at construction.
    if (! mStream.setPosition (0))
        return false;
    WriteHeader();
    mStream.flush();
    return true;
}

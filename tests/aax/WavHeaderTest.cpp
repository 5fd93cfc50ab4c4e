// WAV headers of files too long to write in a test: gigabytes of audio
// whose header could not give their length, read from a stream that holds
// the header and the chunks and is silent in between.

#include "WavBytes.h"
#include "WavHeader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
using Parts = std::vector<std::pair<int64_t, std::string>>; // bytes at their offsets

// A file of that many bytes, zero but for the parts given at their offsets.
class SparseStream : public juce::InputStream
{
public:
    SparseStream (int64_t length, Parts parts)
        : mLength (length), mParts (std::move (parts))
    {
    }

    juce::int64 getTotalLength() override { return mLength; }
    bool isExhausted() override { return mPosition >= mLength; }
    juce::int64 getPosition() override { return mPosition; }
    bool setPosition (juce::int64 position) override
    {
        mPosition = std::clamp<int64_t> (position, 0, mLength);
        return true;
    }

    int read (void* destination, int size) override
    {
        const auto count = int (std::clamp<int64_t> (mLength - mPosition, 0, size));
        auto* bytes = static_cast<char*> (destination);
        std::memset (bytes, 0, size_t (count));
        for (const auto& [at, part] : mParts)
        {
            const auto from = std::max (at, mPosition);
            const auto to = std::min<int64_t> (at + int64_t (part.size()), mPosition + count);
            if (from < to)
                std::memcpy (bytes + (from - mPosition), part.data() + (from - at), size_t (to - from));
        }
        mPosition += count;
        return count;
    }

private:
    const int64_t mLength;
    const Parts mParts;
    int64_t mPosition = 0;
};
} // namespace

TEST (WavHeader, ReadsAudioOfALengthItsHeaderDoesNotKnowToTheEndOfTheFile)
{
    // 16-bit stereo: the audio starts at byte 44.
    const auto header = [] (uint32_t riffSize, uint32_t dataSize)
    {
        return "RIFF" + LittleEndian (riffSize, 4) + "WAVE" + FormatChunk (1, 2, 48000, 16) + "data"
             + LittleEndian (dataSize, 4);
    };
    const auto list = Chunk ("LIST", "INFO");
    const int64_t longest32 = 0xffffffffll, sox = 0x7ffff000ll;

    struct Case { const char* name; int64_t length; Parts parts; int64_t frames; int64_t unread = 0; };
    const Case cases[] = {
        { "0x7ffff000 as sox writes to a pipe, 575000000 frames", 44 + 575000000ll * 4,
          { { 0, header (0x7ffff024, sox) } }, 575000000 },
        { "0xffffffff, 1200000000 frames", 44 + 1200000000ll * 4,
          { { 0, header (0xffffffff, 0xffffffff) } }, 1200000000 },
        // A whole chunk where the size ends the data: the size was the audio's.
        { "0x7ffff000, then a LIST chunk", 44 + sox + int64_t (list.size()),
          { { 0, header (0x7ffff024 + uint32_t (list.size()), sox) }, { 44 + sox, list } }, sox / 4 },
        { "0xffffffff, its pad byte and a LIST chunk", 44 + longest32 + 1 + int64_t (list.size()),
          { { 0, header (0xffffffff, 0xffffffff) }, { 44 + longest32 + 1, list } }, longest32 / 4 },
        { "0x7ffff000, a LIST chunk and more audio", 44 + sox + int64_t (list.size()) + 4000,
          { { 0, header (0x7ffff024, sox) }, { 44 + sox, list } }, sox / 4, 1000 },
    };

    for (const auto& c : cases)
    {
        SparseStream stream (c.length, c.parts);
        const auto read = WavHeader::Read (stream, "in.wav");
        EXPECT_EQ (read.dataStart, 44) << c.name;
        EXPECT_EQ (read.framesPresent, c.frames) << c.name;
        EXPECT_EQ (read.framesClaimed, c.frames) << c.name;
        EXPECT_EQ (read.framesUnread, c.unread) << c.name;
        EXPECT_FALSE (read.riffSizeTooSmall) << c.name;
    }
}

// Any bytes as the WAV file a user gives the run command: the reader either
// refuses the file with a message that names it, or gives exactly the frames
// it announces, a block at a time, every sample finite and within what audio
// holds.
#include "FuzzFailures.h"
#include "WavFiles.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace
{
// A file in memory, named by a path the reader opens as any other: nothing
// is written to a disk, run after run.
class MemoryFile
{
public:
    MemoryFile() : mDescriptor (memfd_create ("input.wav", 0))
    {
        if (mDescriptor < 0)
            fail ("no file in memory can be made");
    }

    std::string Path() const { return "/proc/self/fd/" + std::to_string (mDescriptor); }

    void Hold (const uint8_t* data, size_t size) const
    {
        if (ftruncate (mDescriptor, 0) != 0
            || (size > 0 && pwrite (mDescriptor, data, size, 0) != ssize_t (size)))
            fail ("the input cannot be written to the file in memory");
    }

private:
    int mDescriptor;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FailOnAssertions();
    static const MemoryFile file;
    file.Hold (data, size);
    const auto path = file.Path();

    std::optional<WavFileSource> source;
    try
    {
        source.emplace (path);
    }
    catch (const std::runtime_error& error)
    {
        const std::string message = error.what();
        if (message.rfind (path + ": ", 0) != 0 || message.size() <= path.size() + 2)
            fail ("a refusal that does not say what is wrong with the file: \"" + message + "\"");
        return 0;
    }

    const auto& header = source->Header();
    const int channels = source->NumChannels();
    const int64_t frames = source->LengthInFrames();
    if (channels < 1 || channels > 2 || ! (source->SampleRate() > 0.0) || frames <= 0)
        fail ("a file taken with " + std::to_string (channels) + " channels, " + std::to_string (frames) + " frames");
    if (header.dataStart + frames * header.bytesPerFrame > int64_t (size) || header.framesClaimed < frames)
        fail ("more frames announced than the file holds, or than its header claims");

    // Blocks of a size the input chooses, as --block does.
    const int block = 1 + int (size % 509);
    std::vector<std::vector<float>> samples (size_t (channels), std::vector<float> (size_t (block), 0.0f));
    std::vector<float*> pointers;
    for (auto& channel : samples)
        pointers.push_back (channel.data());

    int64_t read = 0;
    try
    {
        for (int got; (got = source->Read (pointers.data(), block)) > 0;)
        {
            if (got > block)
                fail ("more frames given than asked for");
            for (const auto& channel : samples)
                for (int i = 0; i < got; ++i)
                    if (! (std::abs (channel[size_t (i)]) <= WavFileSource::largestSample))
                        fail ("a sample that is not finite or beyond what audio holds was given");
            read += got;
        }
    }
    catch (const std::runtime_error& error)
    {
        fail (std::string ("a file taken could not be read: ") + error.what());
    }

    if (read != frames)
        fail ("announced " + std::to_string (frames) + " frames but gave " + std::to_string (read));
    return 0;
}

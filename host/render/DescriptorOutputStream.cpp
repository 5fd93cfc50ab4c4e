/*
 * Gathers writes in a 64 KiB buffer and passes them to the descriptor with write(). It retries
 * after interrupts and keeps the first other errno, after which nothing more is written. The
 * position counts the bytes handed to write; setPosition flushes before it seeks, and the
 * destructor flushes what is left.
 */
#include "DescriptorOutputStream.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace
{
constexpr size_t bufferSize = 1 << 16;
} // namespace

DescriptorOutputStream::DescriptorOutputStream (int descriptor)
    : mDescriptor (descriptor)
{
    mBuffer.reserve (bufferSize);
}

DescriptorOutputStream::~DescriptorOutputStream()
{
    flush();
}

// Every byte, or false with the error kept.
bool DescriptorOutputStream::WriteOut (const char* data, size_t size)
{
    while (size > 0 && mError == 0)
    {
        // write() may take fewer bytes than asked; the loop steps past those it took and writes
        // the rest.
        const auto written = ::write (mDescriptor, data, size);
        if (written < 0)
        {
            if (errno != EINTR)
                mError = errno;
            // On EINTR nothing was written, so the same bytes are tried again.
            continue;
        }
        data += written;
        size -= size_t (written);
    }
    return mError == 0;
}

void DescriptorOutputStream::flush()
{
    WriteOut (mBuffer.data(), mBuffer.size());
    mBuffer.clear();
}

bool DescriptorOutputStream::setPosition (juce::int64 position)
{
    flush();
    if (mError != 0)
        return false;
    if (::lseek (mDescriptor, off_t (position), SEEK_SET) < 0)
    {
        mError = errno;
        return false;
    }
    mPosition = position;
    return true;
}

bool DescriptorOutputStream::write (const void* data, size_t size)
{
    if (mError != 0)
        return false;

    const auto* bytes = static_cast<const char*> (data);
    // With 60000 bytes buffered, a 10000-byte write flushes the buffer and is then buffered, while
    // a 70000-byte write goes straight through. A write that exactly fills an empty buffer is
    // buffered.
    if (mBuffer.size() + size > bufferSize)
    {
        flush();
        // Large writes go straight through.
        if (size >= bufferSize)
        {
            mPosition += juce::int64 (size);
            return WriteOut (bytes, size);
        }
    }
    mBuffer.insert (mBuffer.end(), bytes, bytes + size);
    mPosition += juce::int64 (size);
    return mError == 0;
}

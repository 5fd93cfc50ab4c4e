/*
 * Owns at most one descriptor and closes it on destruction; moves hand it over and leave -1 behind
 * rather than copy it.
 */
#pragma once

// An open file descriptor, closed when the object goes.

#include <unistd.h>
#include <utility>

class FileDescriptor
{
public:
    FileDescriptor() = default;
    explicit FileDescriptor (int descriptor) : mDescriptor (descriptor) {}
    ~FileDescriptor()
    {
        if (mDescriptor >= 0)
            ::close (mDescriptor);
    }

    FileDescriptor (FileDescriptor&& other) noexcept : mDescriptor (std::exchange (other.mDescriptor, -1)) {}
    // Swaps rather than closes: the descriptor this object held passes to `other` and is closed
    // when that object goes.
    FileDescriptor& operator= (FileDescriptor&& other) noexcept
    {
        std::swap (mDescriptor, other.mDescriptor);
        return *this;
    }

    // -1 when none is open.
    int Get() const { return mDescriptor; }
    bool IsOpen() const { return mDescriptor >= 0; }

private:
    int mDescriptor = -1;
};

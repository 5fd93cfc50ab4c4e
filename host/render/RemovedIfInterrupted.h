// A named file that must not outlive the process, such as an output half
// written where the file system has no unnamed files: while an object of
// this class lives, any signal whose default ends the process removes the
// file first, and the signal then does what it would have done. A signal
// the process ignored when the first such file was kept stays ignored;
// SIGKILL cannot be caught, which is why such files are the exception.

#pragma once

#include <string>

class RemovedIfInterrupted
{
public:
    // Keeps the file `name` in the folder open as `folder`, which must stay
    // open as long as this lives. Throws std::runtime_error when the name
    // is too long for a file name, or too many files are kept already.
    RemovedIfInterrupted (int folder, const std::string& name);
    ~RemovedIfInterrupted();

    RemovedIfInterrupted (const RemovedIfInterrupted&) = delete;
    RemovedIfInterrupted& operator= (const RemovedIfInterrupted&) = delete;

private:
    const int mKept;
};

#pragma once

// A file that must not outlive an interrupted render, such as the output
// half written: while an object of this class lives, SIGINT, SIGTERM, SIGHUP
// or SIGQUIT removes the file and then ends the process as the signal would
// have. A signal the process ignored when the first such file was made stays
// ignored.

#include <string>

class RemovedIfInterrupted
{
public:
    // Throws std::runtime_error when the path is too long to keep, or too
    // many files are kept already.
    explicit RemovedIfInterrupted (const std::string& path);
    ~RemovedIfInterrupted();

    RemovedIfInterrupted (const RemovedIfInterrupted&) = delete;
    RemovedIfInterrupted& operator= (const RemovedIfInterrupted&) = delete;

private:
    int mSlot;
};

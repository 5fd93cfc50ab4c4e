#pragma once

// The render's progress on a terminal: once a render has taken a second, a
// line on standard error, written over twice a second, tells the share of
// the input done, how many times faster than real time it goes and the time
// left; through the tail, how long the tail is so far. The line is written
// with its end, and the next goes up to write over it: a signal that ends
// the command at any moment, or a crash, leaves what follows (the shell's
// prompt, say) on a line of its own, with nothing to do in a handler.

#include <chrono>
#include <cstdint>

class RenderProgress
{
public:
    // Shows nothing unless `shown`. `inputFrames` at `sampleRate` are
    // rendered before the tail.
    RenderProgress (bool shown, int64_t inputFrames, double sampleRate);

    // Takes the line away, so that what follows starts on it, clean.
    ~RenderProgress();

    RenderProgress (const RenderProgress&) = delete;
    RenderProgress& operator= (const RenderProgress&) = delete;

    // `frames` more were rendered.
    void Rendered (int frames);

    // Whether standard error is a terminal: where a line written over reads
    // as progress instead of filling a log.
    static bool StandardErrorIsATerminal();

private:
    using Clock = std::chrono::steady_clock;

    const bool mShown;
    const int64_t mInputFrames;
    const double mSampleRate;
    const Clock::time_point mStarted = Clock::now();
    Clock::time_point mNextLine = mStarted + std::chrono::seconds (1);
    int64_t mFrames = 0;
    bool mLineShown = false;
};

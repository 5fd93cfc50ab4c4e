#include "RenderProgress.h"

#include <cstdio>
#include <unistd.h>

RenderProgress::RenderProgress (bool shown, int64_t inputFrames, double sampleRate)
    : mShown (shown),
      mInputFrames (inputFrames),
      mSampleRate (sampleRate)
{
}

RenderProgress::~RenderProgress()
{
    if (mLineShown)
    {
        std::fputs ("\r\033[K", stderr);
        std::fflush (stderr);
    }
}

bool RenderProgress::StandardErrorIsATerminal()
{
    return ::isatty (STDERR_FILENO) == 1;
}

void RenderProgress::Rendered (int frames)
{
    mFrames += frames;
    if (! mShown)
        return;

    const auto now = Clock::now();
    if (now < mNextLine || mFrames == 0)
        return;
    mNextLine = now + std::chrono::milliseconds (500);

    const double taken = std::chrono::duration<double> (now - mStarted).count();
    const double speed = double (mFrames) / mSampleRate / taken;
    if (mFrames < mInputFrames)
    {
        const double left = double (mInputFrames - mFrames) / mSampleRate / speed;
        std::fprintf (stderr, "\rRendering: %d%% of the input, %.0f times real time, %.0f s left\033[K",
                      int (100 * mFrames / mInputFrames), speed, left);
    }
    else
    {
        std::fprintf (stderr, "\rRendering the tail: %.1f s so far, %.0f times real time\033[K",
                      double (mFrames - mInputFrames) / mSampleRate, speed);
    }
    std::fflush (stderr);
    mLineShown = true;
}

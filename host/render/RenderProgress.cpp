/*
 * Shows the render's progress on standard error. Rendered counts the frames and, from one second
 * after the start and at most every half second, writes one line again with the share of the input
 * done, the speed and the time left, or, through the tail, the tail's length so far. Each line
 * ends in a newline, so the next one first moves up to write over it, and the destructor takes the
 * last one away.
 */
#include "RenderProgress.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace
{
// In one write where the terminal takes it: a line is never left half
// written, and unended, by a signal that comes before the next.
void Show (const char* text)
{
    for (size_t left = std::strlen (text); left > 0;)
    {
        // A write may take only part of the text; the loop goes on from where it stopped, tries
        // again when a signal interrupted it, and gives up quietly on any other failure or a write
        // of nothing.
        const auto written = ::write (STDERR_FILENO, text, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        left -= size_t (written);
    }
}
} // namespace

RenderProgress::RenderProgress (bool shown, int64_t inputFrames, double sampleRate)
    : mShown (shown),
      mInputFrames (inputFrames),
      mSampleRate (sampleRate)
{
}

RenderProgress::~RenderProgress()
{
    // Moves up to the line shown and clears it, leaving the cursor at its start.
    if (mLineShown)
        Show ("\033[A\r\033[K");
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
    // With no frames yet the speed would be zero and the time left a division by it.
    if (now < mNextLine || mFrames == 0)
        return;
    mNextLine = now + std::chrono::milliseconds (500);

    const double taken = std::chrono::duration<double> (now - mStarted).count();
    // Seconds of audio made per second taken: 96000 frames at 48000 Hz in 0.5 s give 2 s / 0.5 s,
    // 4 times real time.
    const double speed = double (mFrames) / mSampleRate / taken;
    const char* const up = mLineShown ? "\033[A" : ""; // to the line shown
    char line[200];
    if (mFrames < mInputFrames)
    {
        // The input's seconds still to render over the speed: 240000 frames at 48000 Hz and 4
        // times real time leave 5 s / 4, 1.25 s.
        const double left = double (mInputFrames - mFrames) / mSampleRate / speed;
        std::snprintf (line, sizeof (line), "%s\rRendering: %d%% of the input, %.0f times real time, %.0f s left\033[K\n",
                       up, int (100 * mFrames / mInputFrames), speed, left);
    }
    else
    {
        std::snprintf (line, sizeof (line), "%s\rRendering the tail: %.1f s so far, %.0f times real time\033[K\n", up,
                       double (mFrames - mInputFrames) / mSampleRate, speed);
    }
    Show (line);
    mLineShown = true;
}

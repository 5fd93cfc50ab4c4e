#pragma once

// The render itself: the input through the plug-in in blocks, as a host
// plays it, followed by a tail of silence, each block handed on as soon as
// it is made.

#include "AudioSource.h"

#include <cstdint>
#include <functional>
#include <optional>

// What was rendered: the input's length followed by the tail.
struct RenderedAudio
{
    int64_t inputLength = 0;   // frames
    int64_t tailLength = 0;    // frames after the input
    bool tailCut = false;      // the output had not died away when the longest tail was reached
};

// The output counts as died away once it has stayed below -90 dBFS on every
// channel for 100 ms, counted from a quarter of a second after the input's
// end: by then the plug-in has answered the input's last sample, after at
// most 100 ms of pre-delay and 150 ms of its longest delay line.
constexpr double quietDecibels = -90.0, quietSeconds = 0.1, answerSeconds = 0.25;

// One block through the plug-in: as many input and output channels as the
// input has.
using ProcessBlock = std::function<void (const float* const* inputs, float* const* outputs, int numSamples)>;

// Where each block of the output goes, with as many channels.
using WriteBlock = std::function<void (const float* const* samples, int numSamples)>;

// Renders the input in blocks of `blockSize`, and then silence: `fixedTail`
// seconds of it, or, without one, until the output has died away after the
// input, though never more than `longestTail` seconds. A sample after the
// input that is not a finite number ends an automatic tail at once.
RenderedAudio RenderWithTail (const ProcessBlock& process, AudioSource& input, const WriteBlock& write, int blockSize,
                              std::optional<double> fixedTail, double longestTail);

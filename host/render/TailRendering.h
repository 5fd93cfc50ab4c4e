#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <optional>

// What was rendered: the input's length followed by the tail.
struct RenderedAudio
{
    juce::AudioBuffer<float> samples;
    int tailLength = 0;        // samples after the input
    bool tailCut = false;      // the output had not died away when the longest tail was reached
};

// The output counts as died away once it has stayed below -90 dBFS on every
// channel for 100 ms.
constexpr double quietDecibels = -90.0, quietSeconds = 0.1;

// One block through the plug-in: as many input and output channels as the
// input has.
using ProcessBlock = std::function<void (const float* const* inputs, float* const* outputs, int numSamples)>;

// Renders `input` in blocks of `blockSize`, as a host plays it, and then
// silence: `fixedTail` seconds of it, or, without one, until the output has
// died away after the input, though never more than `longestTail` seconds.
// A sample after the input that is not a finite number ends an automatic
// tail at once.
RenderedAudio RenderWithTail (const ProcessBlock& process, const juce::AudioBuffer<float>& input, double sampleRate,
                              int blockSize, std::optional<double> fixedTail, double longestTail);

#pragma once

#include "HostEffectInstance.h"

#include <juce_audio_basics/juce_audio_basics.h>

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

// Renders `input` through the instance in blocks, as a host plays it, and
// then silence: `fixedTail` seconds of it, or, without one, until the output
// has died away after the input, though never more than `longestTail`
// seconds.
RenderedAudio RenderWithTail (HostEffectInstance& instance, const juce::AudioBuffer<float>& input, double sampleRate,
                              int blockSize, std::optional<double> fixedTail, double longestTail);

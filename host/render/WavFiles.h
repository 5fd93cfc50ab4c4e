#pragma once

#include "WavHeader.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <limits>
#include <string>

// Audio as it is read from or written to a WAV file.
struct AudioClip
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0;

    // The most samples a channel may hold, with room for a tail after them.
    static constexpr int64_t longest = std::numeric_limits<int>::max() / 2;
};

// Throws std::runtime_error saying why the file cannot be used: missing, not
// a regular file, unreadable, not WAV, an encoding that cannot be decoded,
// not mono or stereo, empty or too long. A file whose audio ends before its
// header says gives the frames that are there; `header` tells what the file's
// header claims, more frames than the clip holds in that case.
AudioClip ReadWavFile (const std::string& path, WavHeader& header);

// The clip at another sample rate.
AudioClip Resampled (const AudioClip& clip, double sampleRate);

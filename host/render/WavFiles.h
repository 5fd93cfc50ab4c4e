#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <string>

// Audio as it is read from or written to a WAV file.
struct AudioClip
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0;
};

// Throws std::runtime_error saying why the file cannot be used: missing,
// unreadable, not WAV, not mono or stereo, empty or too long.
AudioClip ReadWavFile (const std::string& path);

// Writes 32-bit float samples, replacing any file there. Throws
// std::runtime_error when the file cannot be written.
void WriteWavFile (const std::string& path, const AudioClip& clip);

// The clip at another sample rate.
AudioClip Resampled (const AudioClip& clip, double sampleRate);

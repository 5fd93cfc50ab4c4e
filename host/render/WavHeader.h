#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <string>

// What a WAV file's header says about its audio, checked against the file.
struct WavHeader
{
    bool floatingPoint = false;  // else integer PCM
    int channels = 0;
    uint32_t sampleRate = 0;
    int bitsPerSample = 0;
    int bytesPerFrame = 0;
    int64_t dataStart = 0;       // where the first frame starts in the file
    int64_t framesClaimed = 0;   // as the header says
    int64_t framesPresent = 0;   // as the file holds: fewer when it ends early
    std::optional<int64_t> riffSizeTooSmall; // the size its RIFF header claims, when the format or
                                             // the audio lies beyond it and was read from there
    bool secondDataChunk = false;            // another data chunk follows the one read

    // Reads the header from the start of the stream; nothing is allocated by
    // the sizes it claims. Chunks past a RIFF size too small for them are
    // read when the format or the audio is among them; of two data chunks,
    // the first is the audio. Throws std::runtime_error naming what is
    // wrong: not a WAV file, a chunk that claims more than the file holds
    // (but for the audio itself, which may end early), or an encoding or
    // sample rate that cannot be decoded.
    static WavHeader Read (juce::InputStream& stream, const std::string& path);
};

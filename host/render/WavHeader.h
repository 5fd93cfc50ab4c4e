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
    int64_t framesClaimed = 0;   // as the header says; for audio of a length it does not know, as the file holds
    int64_t framesPresent = 0;   // as the file holds: fewer when it ends early
    int64_t framesUnread = 0;    // the frames' worth of bytes after the chunks that no chunk holds
    std::optional<int64_t> riffSizeTooSmall; // the size its RIFF header claims, when the format or
                                             // the audio lies beyond it and was read from there
    bool secondDataChunk = false;            // another data chunk follows the one read

    // Reads the header from the start of the stream; nothing is allocated by
    // the sizes it claims. Chunks past a RIFF size too small for them are
    // read when the format or the audio is among them; of two data chunks,
    // the first is the audio. A data size that writers leave when they
    // cannot go back to fill it in (0x7ffff000 or 0xffffffff) is read as
    // audio up to the file's end, when no whole chunk follows where that
    // size ends the data. Throws std::runtime_error naming what is
    // wrong: not a WAV file, a chunk that claims more than the file holds
    // (but for the audio itself, which may end early), an encoding or
    // sample rate that cannot be decoded, or a data chunk of size 0, which
    // holds no audio whatever follows it (the message counts the bytes
    // after it that no whole chunk holds).
    static WavHeader Read (juce::InputStream& stream, const std::string& path);
};

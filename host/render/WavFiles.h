#pragma once

// A WAV file's audio, read as it is rendered: a block at a time, decoded to
// float, with the samples no audio can hold made silent and counted.

#include "AudioSource.h"
#include "WavHeader.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <string>

class WavFileSource : public AudioSource
{
public:
    // An input sample beyond this (+100 dBFS) is a fault upstream, as a NaN
    // is; the plug-in renders either as silence, and so is it read.
    static constexpr float largestSample = 1.0e5f;

    // Throws std::runtime_error saying why the file cannot be used: missing,
    // not a regular file, unreadable, not WAV, an encoding that cannot be
    // decoded, not mono or stereo, or empty. A file whose audio ends before
    // its header says gives the frames that are there; Header() tells what
    // the header claims, more frames than are read in that case.
    explicit WavFileSource (const std::string& path);

    const std::string& Path() const { return mPath; }
    const WavHeader& Header() const { return mHeader; }

    // Samples read so far that were not finite or beyond largestSample, and
    // were read as silence.
    int64_t SamplesSilenced() const { return mSilenced; }

    int NumChannels() const override { return mHeader.channels; }
    double SampleRate() const override { return double (mHeader.sampleRate); }
    int64_t LengthInFrames() const override { return mHeader.framesPresent; }
    int Read (float* const* channels, int frames) override;

private:
    std::string mPath;
    std::unique_ptr<juce::FileInputStream> mStream;
    WavHeader mHeader;
    int64_t mFramesRead = 0;
    int64_t mSilenced = 0;
    juce::HeapBlock<char> mBytes;
    int mBytesFrames = 0; // frames mBytes holds
};

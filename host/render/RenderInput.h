#pragma once

// The render's input as the plug-in takes it: the WAV file the user gives,
// or the built-in test signal, at the session's rate, resampled as it is
// read where the file has another.

#include "AudioSource.h"
#include "ClipSource.h"
#include "ReadAheadSource.h"
#include "RenderOptions.h"
#include "ResampledSource.h"
#include "WavFiles.h"

#include <optional>
#include <string>

class RenderInput
{
public:
    // Opens the input and warns on standard error of what it holds that
    // other programs may read otherwise. Throws std::runtime_error saying
    // why it cannot be rendered.
    explicit RenderInput (const RenderOptions& options);

    RenderInput (const RenderInput&) = delete;
    RenderInput& operator= (const RenderInput&) = delete;

    // At the session's rate.
    AudioSource& Source() { return mResampled ? static_cast<AudioSource&> (*mReadAhead) : *mRead; }

    // The input as the summary names it, such as "in.wav (resampled from 44100 Hz)".
    const std::string& Description() const { return mDescription; }

    // Once it has been read: warns on standard error of samples that no
    // audio holds and were rendered as silence.
    void WarnOfSilencedSamples() const;

private:
    std::optional<ClipSource> mTestSignal;
    std::optional<WavFileSource> mFile;
    AudioSource* mRead = nullptr; // whichever of the two there is
    std::optional<ResampledSource> mResampled;
    std::optional<ReadAheadSource> mReadAhead; // the resampled input, resampled on another core
    std::string mDescription;
};

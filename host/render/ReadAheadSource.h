#pragma once

// A source read ahead on a thread of its own, a block at a time, while the
// frames before it are rendered: a resampled input then takes the render
// hardly longer than the same audio at the session's rate, the resampling
// done on another core meanwhile. Frames come out exactly as the input
// gives them.

#include "AudioSource.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

class ReadAheadSource : public AudioSource
{
public:
    // Reads `input`, which must outlive this; from now on only this
    // object's thread reads its audio.
    explicit ReadAheadSource (AudioSource& input);

    // Stops reading ahead and waits for the thread.
    ~ReadAheadSource() override;

    ReadAheadSource (const ReadAheadSource&) = delete;
    ReadAheadSource& operator= (const ReadAheadSource&) = delete;

    int NumChannels() const override { return mInput.NumChannels(); }
    double SampleRate() const override { return mInput.SampleRate(); }
    int64_t LengthInFrames() const override { return mInput.LengthInFrames(); }

    // Throws what reading the input threw, once the frames before are read.
    int Read (float* const* channels, int frames) override;

private:
    void ReadAhead();

    // Filled by the thread and read here in turn.
    struct Block
    {
        juce::AudioBuffer<float> samples;
        int length = 0;
        bool filled = false;
    };

    AudioSource& mInput;
    Block mBlocks[2];
    int mReading = 0;       // the block Read takes frames from, or waits for
    bool mHolding = false;  // whether Read has it, filled
    int mUsed = 0;          // frames of it taken
    bool mEnded = false;

    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mStopping = false;
    std::exception_ptr mError; // what reading threw, after the last block filled
    std::thread mThread;       // last: started once everything it uses is made
};

#pragma once

#include "DelayLines.h"
#include "DelayTables.h"
#include "KnobValues.h"

// State that outlives a sample (loop feedback, filter memories) and every wet
// sample pass through this: a value that has overflowed would otherwise stay
// in that state, and in the output filters after the reverb, across every
// later switch of algorithm, as the clearing of the rings does not reach them.
inline float finiteOrZero (float value) noexcept
{
    return std::isfinite (value) ? value : 0.0f;
}

// The five reverbs, one object per channel. Each keeps the state it carries
// from sample to sample. At the start of a run, startRun takes what the run's
// knobs, tables and variant give (and may look at the run's input); run then
// makes the run's samples in place, each by process from its input x on the
// channel's lines.
struct ReverbRun
{
    const DelayTables& tables;
    const KnobValues& knobs;
    int variant;
    int channel;
    const float* input;   // the run's input samples
    int length;
};

// Makes a run's samples in place on one channel or two, sample by sample:
// two channels share nothing, so taking them in turn lets their chains of
// operations overlap. Instantiated in each reverb's own file, after its
// process, so that process is inlined into the loop.
template <typename Reverb>
struct SampleLoop
{
    static void run (Reverb* const* reverbs, DelayLines* const* lines, float* const* samples, int count, int length) noexcept;
};

template <typename Reverb>
void SampleLoop<Reverb>::run (Reverb* const* reverbs, DelayLines* const* lines, float* const* samples, int count,
                              int length) noexcept
{
    for (int n = 0; n < length; ++n)
    {
        for (int i = 0; i < count; ++i)
        {
            lines[i]->startSample (n);
            samples[i][n] = reverbs[i]->process (*lines[i], samples[i][n], n);
        }
    }
}

// Parallel combs, then three all-passes in series.
class Schroeder
{
public:
    void startRun (DelayLines&, const ReverbRun&) noexcept;
    float process (DelayLines&, float x, int n) noexcept;

private:
    int firstComb = 2, lastComb = 5;
    float scale = 0.25f;
    float combGains[8] {};
    float allPassGains[3] {};
};

// Early reflections and low-pass combs, then three all-passes.
class Moorer
{
public:
    static constexpr int earlyReflectionsLine = 11;

    void startRun (DelayLines&, const ReverbRun&) noexcept;
    float process (DelayLines&, float x, int n) noexcept;

private:
    bool sumEarlyReflectionsAhead (DelayLines&, const ReverbRun&) noexcept;

    float combGains[7] {};
    float allPassGains[3] {};
    bool reflectionsAhead = false;
    float reflections[DelayLines::maxRunLength] {};
    int tapOffsets[DelayTables::numEarlyReflectionTaps] {};
    float tapGains[DelayTables::numEarlyReflectionTaps] {};
};

// Four diffusing all-passes, then four delay lines mixed back into their
// inputs through a matrix.
class FeedbackDelayNetwork
{
public:
    void startRun (DelayLines&, const ReverbRun&) noexcept;
    float process (DelayLines&, float x, int n) noexcept;

    float lineOutputs[4] {};   // this sample's
    float feedback[4] {};      // for the next sample

private:
    FdnVariant variant = FdnVariant::stautnerMatrix;
    float allPassGains[4] {};
    double loopGain = 0.0;
};

// Dattorro's plate: input low-pass and diffusers, a tank of two branches, and
// seven output taps.
class DattorroPlate
{
public:
    void startRun (DelayLines&, const ReverbRun&) noexcept;
    float process (DelayLines&, float x, int n) noexcept;

    // Input low-pass, the two dampers, the two branches' ends.
    float inputLowPass = 0.0f, dampingA = 0.0f, dampingB = 0.0f, endA = 0.0f, endB = 0.0f;

    // The farthest back the output taps of either channel read on a line,
    // given that line's delay in samples.
    static int farthestTap (int line, float lineDelay) noexcept;

private:
    float damping = 0.0f;
    double decay = 0.0;
    float diffuserGains[4] {};
    float tankGains[4] {};   // lines 4, 6, 8, 10
    float outputs[DelayLines::maxRunLength] {};
};

// Gardner's three rooms, each after a decorrelating pair of all-passes.
class GardnerRooms
{
public:
    void startRun (DelayLines&, const ReverbRun&) noexcept;
    float process (DelayLines&, float x, int n) noexcept;

    // The loop filter's inputs x0, x1, x2, outputs y1, y2, and its latest
    // output f, the loop's feedback.
    float x0 = 0.0f, x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f, f = 0.0f;

    struct NestedStage
    {
        int line;
        float a, b;
        int c;
        bool runs;
    };

    struct LoopFilter;

private:
    float smallRoom (DelayLines&, float u) noexcept;
    float mediumRoom (DelayLines&, float x, float u) noexcept;
    float largeRoom (DelayLines&, float u) noexcept;
    void nestedStage (DelayLines&, int index) noexcept;
    void runLoopFilter (const LoopFilter&, float input) noexcept;
    float loopSum (double gain, float signal) const noexcept { return static_cast<float> (f * gain + signal); }

    GardnerVariant room = GardnerVariant::smallRoom;
    float inputGains[2] {};
    float gains[10] {};   // the table's, as they stand
    double loopGain = 0.0;
    NestedStage stages[3] {};
};

extern template struct SampleLoop<Schroeder>;
extern template struct SampleLoop<Moorer>;
extern template struct SampleLoop<FeedbackDelayNetwork>;
extern template struct SampleLoop<DattorroPlate>;
extern template struct SampleLoop<GardnerRooms>;

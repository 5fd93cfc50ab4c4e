#pragma once

#include "DattorroPlate.h"
#include "DelayLines.h"
#include "DelayTables.h"
#include "FeedbackDelayNetwork.h"
#include "GardnerRooms.h"
#include "KnobValues.h"
#include "Moorer.h"
#include "Schroeder.h"

#include <algorithm>
#include <limits>

// The engine's signal path, sample by sample and channel by channel: bit
// depth, pre-delay, the selected reverb, high-pass and low-pass with smoothed
// cut-offs, mix and gain. It keeps state for two channels. See DelayLines.h
// for how the pieces fit.
class ProcessingChain
{
public:
    static constexpr int numChannels = 2;
    static constexpr int preDelayLine = 12;

    // An input sample beyond this (+100 dBFS) is no audio but a fault
    // upstream, as a NaN is, and enters as silence. Below it, nothing the
    // loops, the quantiser's scale or the filters make of the input comes
    // anywhere near the range of a float.
    static constexpr float largestInput = 1.0e5f;

    // Rings sized for a rate of 1 Hz until prepare gives the real one; the
    // tables stay empty and the lines unmodulated until then.
    ProcessingChain();

    // Sizes the rings for the rate (allocating; they keep what fits),
    // rewrites the selection's table and the LFO steps.
    void prepare (int sampleRate);

    // Runs a selection from now on, with its table.
    void select (int algorithm, int variant) noexcept;
    void clearDelayMemory() noexcept;

    // Processes numChannels (1 or 2) channels of numSamples in place, in runs
    // of at most runLength samples: the engine runs maxRunLength, and a run of
    // one sample is the per-call formulas, which the tests and the bench hold
    // it against.
    template <int runLength = DelayLines::maxRunLength>
    void process (float* const* channelData, int numChannelsToProcess, int numSamples, const KnobValues& knobs) noexcept
    {
        static_assert (runLength >= 1 && runLength <= DelayLines::maxRunLength);

        // With every smoother settled, both channels go through the chain
        // side by side; until then channel 0's block comes first, as the
        // smoothers move on with every sample of either.
        const bool sideBySide = numChannelsToProcess == numChannels && outputStageSettled (knobs);

        for (int ch = 0; ch < std::min (numChannelsToProcess, numChannels); ch += sideBySide ? 2 : 1)
            for (int start = 0; start < numSamples; start += runLength)
                processRun (channelData + ch, ch, sideBySide ? 2 : 1, start, std::min (runLength, numSamples - start), knobs);
    }

    // One sample of a reverb on channel 0 or 1, without the rest of the chain.
    float reverbSample (ReverbAlgorithm, int channel, float x, const KnobValues&) noexcept;

    DelayLines& lines (int channel) noexcept { return channels[channel].lines; }
    size_t delayMemoryBytes() const noexcept;

    struct BiquadCoefficients
    {
        static BiquadCoefficients make (float cutoff, int sampleRate, bool highPass) noexcept;

        float cutoff = std::numeric_limits<float>::quiet_NaN();   // what they were made for
        int sampleRate = 0;
        double b0 = 0, b1 = 0, b2 = 0, a1 = 0;
        float a2 = 0, inverseA0 = 0;
    };

    // x0, x1, x2, y1, y2 of a biquad
    struct BiquadState
    {
        float x0 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;

        float process (const BiquadCoefficients&, float x) noexcept;
    };

    // Each channel's delay lines and output filters.
    struct Channel
    {
        DelayLines lines;
        BiquadState hpf, lpf;
    };

    Channel channels[numChannels];
    DelayTables tables;

    // The reverbs, each with the state of both channels.
    Schroeder schroeder;
    Moorer moorer;
    FeedbackDelayNetwork fdn;
    DattorroPlate plate;
    GardnerRooms rooms;

    // The smoothers: pre-delay in milliseconds, cut-offs in hertz.
    float smoothedPreDelay = 0.0f;
    float smoothedHpfFrequency = 200.0f;
    float smoothedLpfFrequency = 6000.0f;

private:
    static float smoothingStep (float value, float target) noexcept;
    static void smooth (float& value, float target) noexcept;
    bool outputStageSettled (const KnobValues&) const noexcept;
    void moveCutoffs (const KnobValues&) noexcept;

    void processRun (float* const* channelData, int firstChannel, int count, int start, int length, const KnobValues&) noexcept;
    void runReverb (ReverbAlgorithm, int firstChannel, int count, float* const* wet, int length, const KnobValues&) noexcept;

    void clearSignalState (int channel) noexcept;
    float reduceBitDepth (float x, float bitDepth) noexcept;
    float preDelaySamplesFor (float milliseconds) const noexcept;

    static int ringCapacityFor (int sampleRate) noexcept;

    int sampleRate = 1;
    int algorithm = 0, variant = 0;

    // Worked out from the knobs' values only when those change.
    BiquadCoefficients hpfCoefficients, lpfCoefficients;
    float quantiserBitDepth = std::numeric_limits<float>::quiet_NaN();
    double quantiserScale = 1.0;
};

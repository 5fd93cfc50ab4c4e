#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <optional>

#include "ModulationRun.h"
#include "ReverbSelection.h"

// The reverb engine. All delay memory lives inside the object (a few
// megabytes), so it is always created on the heap and never allocates
// after construction.
class VelmoraAudioProcessor : public juce::AudioProcessor
{
public:
    static constexpr int numDelayLines = 13;   // per channel; the last one is the pre-delay
    static constexpr int preDelayLine = 12;
    static constexpr int numEarlyReflectionTaps = 19;
    static constexpr int numChannelsWithState = 2;

    // Every ring keeps the last ringCapacity samples written to it: enough
    // that no table delay, pre-delay or early-reflection tap, plus the
    // modulation swing and the interpolation's neighbours, folds at sample
    // rates up to 192 kHz. Positions are reduced with ringMask.
    static constexpr int ringCapacity = 1 << 15;
    static constexpr int ringMask = ringCapacity - 1;
    // Rings are spaced a little more than their capacity apart, so that the
    // write positions of different lines do not all fall into one cache set.
    static constexpr int ringStride = ringCapacity + 16;
    static constexpr int ringMirrorCells = 3;   // copies of the first cells, kept past the end

    // An input sample beyond this (+100 dBFS) is no audio but a fault
    // upstream, as a NaN is, and enters as silence. Below it, nothing the
    // loops, the quantiser's scale or the filters make of the input comes
    // anywhere near the range of a float.
    static constexpr float largestInput = 1.0e5f;

    VelmoraAudioProcessor();
    ~VelmoraAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return "Velmora"; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // setStateInformation, answering whether the state was read: a state
    // that cannot be read whole (cut short, damaged, another plug-in's)
    // changes nothing and answers false.
    bool restoreState (const void* data, int sizeInBytes);

    //==============================================================================
    // Called by the editor on the message thread after it has changed
    // algorithmIndex or variantIndex. Both only post a request: the audio
    // thread rebuilds the tables and clears the rings at the start of its
    // next block, so it never waits and never sees half a change.
    void setDelayTimesAndGainValues();
    void emptyDelayBuffers();

    //==============================================================================
    // Delay-line primitives: one sample of one line (0 to 12) of one channel.
    // A channel other than 0 or 1 changes nothing and returns the input.
    float delay (int line, int channel, float x, float d);
    float feedbackComb (int line, int channel, float x, float d, float g);
    float allPass (int line, int channel, float x, float d, float g);
    float feedbackCombMoorer (int line, int channel, float x, float d, float g);
    float earlyReflectionsMoorer (int line, int channel, float x);
    void nestedAllPass2 (int line, int channel, float a, float b, int c);

    // The reverbs: (input sample, channel) -> wet sample.
    float SchroederReverb (float x, int channel);
    float MoorerReverb (float x, int channel);
    float FDN (float x, int channel);
    float Dattorro (float x, int channel);
    float Gardner (float x, int channel);

    //==============================================================================
    // The parameter's current value, or its default when the stored value is
    // not finite (a host may write NaN), so bad values never reach the state.
    static float valueOf (const juce::AudioParameterFloat& parameter) noexcept
    {
        const float value = parameter.get();
        return std::isfinite (value) ? value : defaultValueOf (parameter);
    }

    static float defaultValueOf (const juce::AudioParameterFloat& parameter) noexcept;

    // The variant the audio thread is running, read through an algorithm's
    // variant type. The reverbs read this, never variantIndex: the selection
    // is taken over from the editor only at the start of a block.
    template <typename Variant>
    Variant runningVariantAs() const noexcept { return reverbVariantFor<Variant> (runningVariant); }

    // The cell of a ring at any position (reduced into the ring). Writing it
    // keeps the ring's mirrored first cells in step.
    class RingCell
    {
    public:
        RingCell (float* ringToUse, int positionInRing) noexcept : ring (ringToUse), position (positionInRing) {}
        operator float() const noexcept { return ring[position]; }
        RingCell& operator= (float value) noexcept { writeCell (ring, position, value); return *this; }

    private:
        float* ring;
        int position;
    };

    RingCell ringCell (int line, int channel, int position) noexcept
    {
        return { delayBuffers[channel].rings[line], position & ringMask };
    }

    float ringCell (int line, int channel, int position) const noexcept
    {
        return delayBuffers[channel].rings[line][position & ringMask];
    }

    // The four-point cubic at fraction f, given f and its square and cube;
    // for a float, or lane by lane for a vector of them.
    template <typename Sample>
    static Sample catmullRom (Sample y0, Sample y1, Sample y2, Sample y3, Sample f, Sample f2, Sample f3) noexcept;

    // True (the default): the modulation of a block is worked out ahead in
    // one pass. False: every modulated read works out its own, exactly as
    // written; the tests hold the two ways together.
    bool fastPath = true;

    //==============================================================================
    int storedSampleRate = 1;   // whole hertz; 1 until the first prepareToPlay

    juce::AudioParameterFloat* bitDepthKnobValue = nullptr;
    juce::AudioParameterFloat* preDelayKnobValue = nullptr;
    float smoothedPreDelay = 0.0f;   // milliseconds
    juce::AudioParameterFloat* diffusionAmountKnob = nullptr;
    juce::AudioParameterFloat* wetKnobValue = nullptr;
    juce::AudioParameterFloat* overallGainKnob = nullptr;
    juce::AudioParameterFloat* reverbTimeKnob = nullptr;
    juce::AudioParameterFloat* modulationAmp = nullptr;
    juce::AudioParameterFloat* hpfFrequency = nullptr;
    float smoothedHpfFrequency = 200.0f;
    juce::AudioParameterFloat* lpfFrequency = nullptr;
    float smoothedLpfFrequency = 6000.0f;

    // Written by the editor (message thread), taken over by the audio thread
    // at the start of the block after setDelayTimesAndGainValues.
    std::atomic<int> algorithmIndex { 0 };
    std::atomic<int> variantIndex { 0 };

    struct ChannelDelayMemory
    {
        float rings[numDelayLines][ringStride];
        int writeIndex[numDelayLines];
    };
    ChannelDelayMemory delayBuffers[numChannelsWithState] {};

    // [line][channel]
    float delayTimes[numDelayLines][numChannelsWithState] {};     // samples
    float gainValues[numDelayLines][numChannelsWithState] {};
    float lfoRates[numDelayLines][numChannelsWithState] {};       // hertz
    float lfoPhases[numDelayLines][numChannelsWithState] {};      // radians, kept in [0, 2 pi)
    float lfoIncrements[numDelayLines][numChannelsWithState] {};  // radians per call

    // [tap][channel]
    float erTapTimes[numEarlyReflectionTaps][numChannelsWithState] {};   // seconds
    float erTapGains[numEarlyReflectionTaps][numChannelsWithState] {};

    float fdnLineOutputs[4][numChannelsWithState] {};
    float fdnFeedback[4][numChannelsWithState] {};
    float dattorroState[5][numChannelsWithState] {};
    float gardnerFilterState[6][numChannelsWithState] {};

    // x0, x1, x2, y1, y2 of each channel's biquad
    float lpfState[5][numChannelsWithState] {};
    float hpfState[5][numChannelsWithState] {};

    float drySample = 0.0f;
    float currentSample = 0.0f;

private:
    //==============================================================================
    struct BiquadCoefficients
    {
        static BiquadCoefficients make (float cutoff, int sampleRate, bool highPass) noexcept;

        float cutoff = std::numeric_limits<float>::quiet_NaN();   // what they were made for
        int sampleRate = 0;
        double b0 = 0, b1 = 0, b2 = 0, a1 = 0;
        float a2 = 0, inverseA0 = 0;
    };

    // A smoother whose next value equals its current one stays put for as
    // long as its target does; these remember when that was reached.
    struct SettledSmoother
    {
        float target = std::numeric_limits<float>::quiet_NaN();
        float value = std::numeric_limits<float>::quiet_NaN();
    };

    static bool isSettled (const SettledSmoother&, float target, float value) noexcept;
    static float settleTowards (SettledSmoother&, float target, float value, float next) noexcept;

    void applyPendingChanges() noexcept;
    void writeTablesForRunningSelection() noexcept;
    void writeLfoRates() noexcept;
    void writeLfoIncrements() noexcept;
    void clearAllRings() noexcept;
    void clearSignalState (int channel) noexcept;

    // x0, x1, x2, y1, y2 of one channel's biquad, held in registers over a run.
    struct BiquadState
    {
        static BiquadState from (const float (&state)[5][numChannelsWithState], int channel) noexcept
        {
            return { state[0][channel], state[1][channel], state[2][channel], state[3][channel], state[4][channel] };
        }

        void storeInto (float (&state)[5][numChannelsWithState], int channel) const noexcept
        {
            state[0][channel] = x0;
            state[1][channel] = x1;
            state[2][channel] = x2;
            state[3][channel] = y1;
            state[4][channel] = y2;
        }

        float x0, x1, x2, y1, y2;
    };

    void processRun (float* samples, int length, int channel) noexcept;
    void processStereoRun (float* left, float* right, int length, float preDelaySamples) noexcept;
    bool outputStageSettled (float preDelayTarget, float hpfTarget, float lpfTarget) const noexcept;
    // settledPreDelay: the pre-delay in samples once its smoother has
    // settled; without it, the smoother moves on every sample.
    void runReverb (const float* samples, float* dry, float* wet, int length, int channel,
                    std::optional<float> settledPreDelay) noexcept;
    float preDelaySamplesFor (float milliseconds) const noexcept;

    template <int firstComb, int lastComb, typename Lines>
    float schroederCombs (Lines&, float x, int channel, double time) noexcept;
    float reduceBitDepth (float x, float bitDepth) noexcept;
    float preDelay (float x, int channel) noexcept;
    float filterStage (float v, float target, float& smoothedCutoff,
                       SettledSmoother& settled, BiquadCoefficients& coefficients, BiquadState& state,
                       bool highPass) noexcept;
    void moveCutoff (float target, float& smoothedCutoff, SettledSmoother& settled,
                     BiquadCoefficients& coefficients, bool highPass) noexcept;

    static bool hasState (int channel) noexcept;
    // The row of the per-channel tables a channel reads: its own for 0 and 1,
    // row 0 for any other (which passes its input through every primitive).
    // Written so that the compiler sees every row index in range.
    static int tableRowOf (int channel) noexcept { return channel == 1 ? 1 : 0; }
    float modulatedRead (int line, int channel, float d) noexcept;
    float modulatedReadWorkedOut (int line, int channel, float d) noexcept;
    double nextPlainLfoSine (int line, int channel) noexcept;
    void startModulationRun (int channel, int length) noexcept;
    void finishModulationRun (int channel) noexcept;
    void readAhead (int channel) noexcept;
    static void advanceWritePosition (ChannelDelayMemory&, int line) noexcept;
    template <typename Read>
    static float delayStep (ChannelDelayMemory&, int line, float x, Read&& read) noexcept;
    template <typename Read>
    static float feedbackCombStep (ChannelDelayMemory&, int line, float x, float g, Read&& read) noexcept;
    template <typename Read>
    static float allPassStep (ChannelDelayMemory&, int line, float x, float g, Read&& read) noexcept;
    template <typename Read>
    static float feedbackCombMoorerStep (ChannelDelayMemory&, int line, float x, float g, Read&& read) noexcept;
    float earlyReflectionsStep (ChannelDelayMemory&, int line, int channel, float x) noexcept;
    static void nestedAllPassStep (ChannelDelayMemory&, int line, float a, float b, int c) noexcept;

    // How a reverb reaches its channel's delay lines: call by call through
    // the primitives, or inside a run whose reads were all made ahead.
    class CallByCallLines;
    class ReadAheadLines;

    bool readAheadCoversRun (int channel) const noexcept;
    void rememberLinesOfRun (int channel) noexcept;
    void runSchroeder (float* wet, int length, int channel) noexcept;
    void runMoorer (float* wet, int length, int channel) noexcept;
    void runFdn (float* wet, int length, int channel) noexcept;
    void runDattorro (float* wet, int length, int channel) noexcept;
    void runGardner (float* wet, int length, int channel) noexcept;
    template <typename Sample>
    void runAlgorithm (float* wet, int length, int channel, Sample&& sample) noexcept;

    // The reverbs, written once for either way of reaching the lines.
    template <typename Lines>
    float schroederSample (Lines&, float x, int channel) noexcept;
    template <typename Lines, typename EarlyReflections>
    float moorerSample (Lines&, float x, int channel, EarlyReflections&& earlyReflections) noexcept;
    static constexpr int moorerEarlyReflectionsLine = 11;
    bool runEarlyReflectionsAhead (int channel, const float* x, int length, float* sums) noexcept;
    template <typename Lines>
    float fdnSample (Lines&, float x, int channel) noexcept;
    template <typename Lines, typename OutputTaps>
    float dattorroSample (Lines&, float x, int channel, OutputTaps&& outputTapsSum) noexcept;
    template <typename Lines, typename Stages>
    float gardnerSample (Lines&, float x, int channel, const Stages& nestedStages) noexcept;
    static void writeCell (float* ring, int position, float value) noexcept;
    static float wrappedPhase (float phase) noexcept;
    static int floorToInt (float value) noexcept;

    // The selection the audio thread runs; only it writes these.
    int runningAlgorithm = 0;
    int runningVariant = 0;

    std::atomic<bool> tablesRequested { false };
    std::atomic<bool> clearRequested { false };

    // Worked out from the tables and the rate, and from the knobs' values,
    // only when those change.
    int erTapOffsets[numEarlyReflectionTaps][numChannelsWithState] {};
    BiquadCoefficients hpfCoefficients, lpfCoefficients;
    float quantiserBitDepth = std::numeric_limits<float>::quiet_NaN();
    double quantiserScale = 1.0;

    SettledSmoother preDelaySettled, hpfSettled, lpfSettled;

    ModulationRun modulationRuns[numChannelsWithState];
    unsigned int linesToRunAhead[numChannelsWithState] {};   // a bit per line

    // False until a channel has run a whole run since the tables were last
    // written: until then the lines it will read are not known.
    bool linesKnown[numChannelsWithState] {};
    float delaysOfLastRun[numChannelsWithState][numDelayLines] {};   // the delays that run read with

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraAudioProcessor)
};

#include "DelayLinePrimitives.h"
#include "DelayLineAccess.h"

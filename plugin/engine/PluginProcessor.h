#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>

#include "ProcessingChain.h"
#include "ReverbSelection.h"

// The plug-in's processor: the nine parameters, the saved state, the buses,
// and the hand-over of the editor's selection to the audio thread. The
// signal path is its ProcessingChain; see DelayLines.h for how the engine is
// built.
class VelmoraAudioProcessor : public juce::AudioProcessor
{
public:
    static constexpr int numDelayLines = DelayLines::numLines;   // per channel; the last one is the pre-delay
    static constexpr int preDelayLine = ProcessingChain::preDelayLine;
    static constexpr int numEarlyReflectionTaps = DelayTables::numEarlyReflectionTaps;
    static constexpr int numChannelsWithState = ProcessingChain::numChannels;
    static constexpr float largestInput = ProcessingChain::largestInput;

    VelmoraAudioProcessor();
    ~VelmoraAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return "Velmora"; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { processInRunsOf<>(buffer); }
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

    // processBlock with the chain's runs at most runLength samples long: the
    // product runs the longest; a run of one sample is the per-call formulas.
    template <int runLength = DelayLines::maxRunLength>
    void processInRunsOf (juce::AudioBuffer<float>& buffer)
    {
        juce::ScopedNoDenormals noDenormals;
        const int numProcessed = startBlock (buffer);
        chain.process<runLength> (buffer.getArrayOfWritePointers(), numProcessed, buffer.getNumSamples(), knobValues());
    }

    //==============================================================================
    // Called by the editor on the message thread after it has changed
    // algorithmIndex or variantIndex. Both only post a request: the audio
    // thread rebuilds the tables and clears the rings at the start of its
    // next block, so it never waits and never sees half a change.
    void setDelayTimesAndGainValues();
    void emptyDelayBuffers();

    //==============================================================================
    // Delay-line primitives: one sample of one line (0 to 12) of one channel,
    // with the Modulation knob's value now. A channel other than 0 or 1, or a
    // line outside 0 to 12, changes nothing and returns the input.
    float delay (int line, int channel, float x, float d);
    float feedbackComb (int line, int channel, float x, float d, float g);
    float allPass (int line, int channel, float x, float d, float g);
    float feedbackCombMoorer (int line, int channel, float x, float d, float g);
    float earlyReflectionsMoorer (int line, int channel, float x);
    void nestedAllPass2 (int line, int channel, float a, float b, int c);

    // The reverbs, one sample with the knobs' values now: (input sample,
    // channel) -> wet sample.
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

    // The nine knobs' values now.
    KnobValues knobValues() const noexcept;

    //==============================================================================
    // The rate in whole hertz, 1 until the first prepareToPlay. The editor
    // reads it on the message thread, and a host may prepare again (a new
    // session rate) while the editor is open.
    std::atomic<int> storedSampleRate { 1 };

    juce::AudioParameterFloat* bitDepthKnobValue = nullptr;
    juce::AudioParameterFloat* preDelayKnobValue = nullptr;
    juce::AudioParameterFloat* diffusionAmountKnob = nullptr;
    juce::AudioParameterFloat* wetKnobValue = nullptr;
    juce::AudioParameterFloat* overallGainKnob = nullptr;
    juce::AudioParameterFloat* reverbTimeKnob = nullptr;
    juce::AudioParameterFloat* modulationAmp = nullptr;
    juce::AudioParameterFloat* hpfFrequency = nullptr;
    juce::AudioParameterFloat* lpfFrequency = nullptr;

    // Written by the editor (message thread), taken over by the audio thread
    // at the start of the block after setDelayTimesAndGainValues.
    std::atomic<int> algorithmIndex { 0 };
    std::atomic<int> variantIndex { 0 };

    // The signal path, with its delay lines, tables and state.
    ProcessingChain chain;

private:
    // Takes over a pending selection or clearing, clears the outputs without
    // an input; returns how many channels the chain processes.
    int startBlock (juce::AudioBuffer<float>&) noexcept;
    void applyPendingChanges() noexcept;
    static bool isLine (int line) noexcept { return static_cast<unsigned> (line) < static_cast<unsigned> (numDelayLines); }
    static bool hasState (int channel) noexcept
    {
        return static_cast<unsigned> (channel) < static_cast<unsigned> (numChannelsWithState);
    }
    float reverbSample (ReverbAlgorithm, float x, int channel) noexcept;
    template <typename Step>
    float callOnLine (int line, int channel, float x, float d, Step&&);

    std::atomic<bool> tablesRequested { false };
    std::atomic<bool> clearRequested { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraAudioProcessor)
};

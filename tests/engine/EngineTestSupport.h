#pragma once

#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Helpers shared by the engine tests. The processor holds its delay memory
// inline (megabytes), so it always lives on the heap.
namespace EngineTest
{
// The build of the read kernel this test binary is meant to run ("sse2" or
// "avx2"), as its own file in expected_kernel/ says.
extern const char* const readKernelUnderTest;

inline std::unique_ptr<VelmoraAudioProcessor> makeProcessor (double sampleRate = 44100.0)
{
    auto processor = std::make_unique<VelmoraAudioProcessor>();
    processor->prepareToPlay (sampleRate, 512);
    return processor;
}

inline void setValue (juce::AudioParameterFloat* parameter, float value)
{
    *parameter = value;
}

// What the editor does on a click, then a block without samples so that the
// audio thread takes the change over.
inline void select (VelmoraAudioProcessor& processor, int algorithm, int variant)
{
    processor.algorithmIndex = algorithm;
    processor.variantIndex = variant;
    processor.setDelayTimesAndGainValues();
    processor.emptyDelayBuffers();

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    processor.processBlock (empty, midi);
}

// Runs the signal through the processor in blocks; returns the output.
inline juce::AudioBuffer<float> process (VelmoraAudioProcessor& processor, const juce::AudioBuffer<float>& input,
                                         int blockSize = 512)
{
    juce::AudioBuffer<float> output (input);
    juce::MidiBuffer midi;

    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        const int length = juce::jmin (blockSize, output.getNumSamples() - start);
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, length);
        processor.processBlock (block, midi);
    }

    return output;
}

inline juce::AudioBuffer<float> noise (int numChannels, int numSamples, float amplitude = 0.5f, juce::int64 seed = 1)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, amplitude * (2.0f * random.nextFloat() - 1.0f));

    return buffer;
}

inline juce::AudioBuffer<float> impulse (int numChannels, int numSamples, int at = 0)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    buffer.clear();

    for (int ch = 0; ch < numChannels; ++ch)
        buffer.setSample (ch, at, 1.0f);

    return buffer;
}

inline int firstAbove (const juce::AudioBuffer<float>& buffer, int channel, float threshold, int from = 0)
{
    for (int i = from; i < buffer.getNumSamples(); ++i)
        if (std::abs (buffer.getSample (channel, i)) > threshold)
            return i;

    return -1;
}

inline bool allFiniteAndBelow (const juce::AudioBuffer<float>& buffer, float bound)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)) || std::abs (buffer.getSample (ch, i)) > bound)
                return false;

    return true;
}

// Sets every cell of every ring of both channels, as if the state had
// overflowed to that value.
inline void fillEveryRing (VelmoraAudioProcessor& processor, float value)
{
    for (int ch = 0; ch < 2; ++ch)
        for (int line = 0; line < VelmoraAudioProcessor::numDelayLines; ++line)
            for (int cell = 0; cell < processor.chain.lines (ch).capacity(); ++cell)
                processor.chain.lines (ch).setCellBehind (line, cell, value);
}
} // namespace EngineTest

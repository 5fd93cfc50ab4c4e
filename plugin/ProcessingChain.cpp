#include "PluginProcessor.h"

void VelmoraAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    for (int ch = 0; ch < juce::jmin (buffer.getNumChannels(), numChannelsWithState); ++ch)
    {
        auto* samples = buffer.getWritePointer (ch);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            float x = samples[i];

            switch (reverbAlgorithmFor (runningAlgorithm))
            {
                case ReverbAlgorithm::schroeder: x = SchroederReverb (x, ch); break;
                case ReverbAlgorithm::moorer:    x = MoorerReverb (x, ch); break;
                case ReverbAlgorithm::fdn:       x = FDN (x, ch); break;
                case ReverbAlgorithm::dattorro:  x = Dattorro (x, ch); break;
                case ReverbAlgorithm::gardner:   x = Gardner (x, ch); break;
            }

            samples[i] = x;
        }
    }
}

float VelmoraAudioProcessor::valueOf (const juce::AudioParameterFloat& parameter) noexcept
{
    const float value = parameter.get();
    if (std::isfinite (value))
        return value;

    const juce::AudioProcessorParameter& base = parameter;
    return parameter.convertFrom0to1 (base.getDefaultValue());
}

#include "PluginProcessor.h"
#include "PluginEditor.h"

VelmoraAudioProcessor::VelmoraAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

VelmoraAudioProcessor::~VelmoraAudioProcessor() = default;

void VelmoraAudioProcessor::prepareToPlay (double, int) {}

bool VelmoraAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    return (out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo())
        && out == layouts.getMainInputChannelSet();
}

void VelmoraAudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void VelmoraAudioProcessor::setStateInformation (const void*, int) {}

juce::AudioProcessorEditor* VelmoraAudioProcessor::createEditor()
{
    return new VelmoraAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VelmoraAudioProcessor();
}

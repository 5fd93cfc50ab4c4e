#include "PluginEditor.h"

VelmoraAudioProcessorEditor::VelmoraAudioProcessorEditor (VelmoraAudioProcessor& p)
    : AudioProcessorEditor (&p), processor (p)
{
    setSize (850, 644);
}

void VelmoraAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF100B28));
}

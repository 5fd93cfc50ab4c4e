/*
 * Sizes the plug-in's window to a fixed 850 by 644 and fills it black; nothing else is drawn.
 */
#include "PluginEditor.h"

#include <tamsel_gui/tamsel_gui.h>

VelmoraAudioProcessorEditor::VelmoraAudioProcessorEditor (VelmoraAudioProcessor& p)
    : AudioProcessorEditor (&p), processor (p)
{
    setSize (850, 644);
}

void VelmoraAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (Tamsel::Colours::Black);
}

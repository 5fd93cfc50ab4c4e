/*
 * Declares the plug-in's editor window, which only paints and holds a reference to its processor,
 * so that processor must outlive the editor.
 */
#pragma once

#include "PluginProcessor.h"

class VelmoraAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit VelmoraAudioProcessorEditor (VelmoraAudioProcessor&);

    void paint (juce::Graphics&) override;

private:
    VelmoraAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraAudioProcessorEditor)
};

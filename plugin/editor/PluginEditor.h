#pragma once

#include "PluginProcessor.h"

#include <tamsel_gui/tamsel_gui.h>

#include "diagrams/Diagrams.h"

// The plug-in's window: nine knobs bound to the processor's parameters, the
// algorithm and variant buttons, and a navigator over the Overview diagram of
// the whole chain, whose "Reverb" block leads into the chosen algorithm.
// The chosen algorithm and variant live in the processor, the knob values in
// its parameters; the editor keeps no state beyond its widgets.
class VelmoraAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public juce::Slider::Listener,
                                    public juce::Button::Listener,
                                    public juce::Timer
{
public:
    explicit VelmoraAudioProcessorEditor (VelmoraAudioProcessor&);
    ~VelmoraAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // A knob changed: hands the value to its parameter and rewrites every
    // label that shows a quantity derived from it.
    void sliderValueChanged (juce::Slider*) override;

    // An algorithm or variant button: stores the choice in the processor,
    // relabels, relinks the "Reverb" block and has the engine switch.
    void buttonClicked (juce::Button*) override;

    // Copies the parameter values into the knobs, so host automation shows.
    void timerCallback() override;

private:
    VelmoraAudioProcessor& processor;

public:
    // The widgets and diagrams, built in this order and destroyed in reverse.
    // The viewport is declared before the diagrams it shows, so that it
    // outlives them. Public, so that they can be driven and read as the user
    // sees them.
    Tamsel::Slider gainKnob, diffusionKnob, modulationKnob, preDelayKnob, timeKnob,
                   hpfKnob, lpfKnob, bitDepthKnob, dryWetKnob;

    Tamsel::Button schroederButton, moorerButton, fdnButton, dattorroButton, gardnerButton;
    Tamsel::Button variantButton1, variantButton2, variantButton3;

    juce::Label gainCaption, diffusionCaption, modulationCaption, preDelayCaption, timeCaption,
                hpfCaption, lpfCaption, bitDepthCaption, dryWetCaption;

    Tamsel::FlexBox knobRow, algorithmRow, variantRow;

    Tamsel::Viewport viewport;

    Tamsel::Diagram overview;
    Tamsel::Diagrams::Gain gainDiagram;
    Tamsel::Diagrams::Predelay predelayDiagram;
    Tamsel::Diagrams::BiquadFilter lpfDiagram, hpfDiagram;
    Tamsel::Diagrams::SchroederReverb schroederDiagram;
    Tamsel::Diagrams::MoorerReverb moorerDiagram;
    Tamsel::Diagrams::FDNReverb fdnDiagram;
    Tamsel::Diagrams::DattorroReverb dattorroDiagram;
    Tamsel::Diagrams::GardnersmallReverb gardnerSmallDiagram;
    Tamsel::Diagrams::GardnermediumReverb gardnerMediumDiagram;
    Tamsel::Diagrams::GardnerlargeReverb gardnerLargeDiagram;

    Tamsel::Label bitBlock, preDelayBlock, reverbBlock, lpfBlock, hpfBlock, gainBlock;
    Tamsel::Diagram::Junction mixSum;
    Tamsel::Label dryBlock, wetBlock;

private:
    // Writes the labels that show quantities derived from one knob's value.
    // The Overview blocks are written with `blockNotification`, the diagram
    // labels always with a notification (so that they flash).
    using LabelWriter = void (VelmoraAudioProcessorEditor::*) (double value, juce::NotificationType blockNotification);

    // One knob as the window shows it: its parameter, caption, size, pips and
    // the labels that follow it.
    struct KnobSetting
    {
        Tamsel::Slider VelmoraAudioProcessorEditor::* knob;
        juce::Label VelmoraAudioProcessorEditor::* caption;
        juce::AudioParameterFloat* VelmoraAudioProcessor::* parameter;
        const char* captionText;
        int size;
        int pips;
        double minimum, maximum;
        LabelWriter writeLabels;
    };

    static const KnobSetting knobSettings[9];

    double parameterValueOf (const KnobSetting&) const;

    // Construction (PluginEditor.cpp).
    void setUpKnobs();
    void setUpButtons();
    void setUpRows();
    void showSelectionOnButtons();
    void writeInitialValueLabels();

    // Overview, links and the state that follows the algorithm and variant
    // (EditorSwitching.cpp).
    void buildOverview();
    void applySelectionToDiagrams();
    void setVariantCaptions (ReverbAlgorithm);
    void showSchroederCombsFor (int variant);
    void writeFdnVariant (int variant);
    void writeDampingPairs (int variant);
    void writeReverbTime (juce::NotificationType);
    Tamsel::Diagram& gardnerRoomFor (int variant);
    bool isInsideReverb();
    // The smaller font of the loop-gain and double-nested blocks.
    static juce::Font compactFont();
    void navigateTo (Tamsel::Diagram&, bool insideReverb);

    // Texts written once: delay lengths in samples and fixed values
    // (EditorDiagramTexts.cpp).
    void writeDelayLabels();
    void writeFixedDiagramTexts();

    // Live value labels, one writer per knob (EditorValueLabels.cpp).
    void writeGainLabels (double value, juce::NotificationType blockNotification);
    void writeDiffusionLabels (double value, juce::NotificationType);
    void writeModulationLabels (double value, juce::NotificationType);
    void writePreDelayLabels (double value, juce::NotificationType blockNotification);
    void writeTimeLabels (double value, juce::NotificationType blockNotification);
    void writeHpfLabels (double value, juce::NotificationType blockNotification);
    void writeLpfLabels (double value, juce::NotificationType blockNotification);
    void writeBitDepthLabels (double value, juce::NotificationType blockNotification);
    void writeDryWetLabels (double value, juce::NotificationType blockNotification);
    void writeBiquadLabels (Tamsel::Diagrams::BiquadFilter&, double frequency, bool highPass);

public:
    // A delay block of a reverb diagram and its length in seconds. A block
    // that opens a modulated delay names it: that diagram shows the same
    // length on its delay block, at rest.
    struct DelayBlock
    {
        Tamsel::Label& label;
        Tamsel::Diagrams::Moddelay* moddelay;
        double seconds;
    };

private:
    // Every delay block of the seven reverb diagrams, one list per diagram.
    std::vector<std::vector<DelayBlock>> delayBlocksByDiagram();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraAudioProcessorEditor)
};

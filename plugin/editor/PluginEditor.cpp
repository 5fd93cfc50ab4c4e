/*
 * Builds the plug-in window and keeps its knobs in step with the processor's parameters. The
 * knobSettings table drives knob setup, the first label writing and the timer poll: each row ties
 * a knob and caption member to a processor parameter, a range, a size, a pip count and a label
 * writer. The constructor runs its setup steps in a fixed order, then shows the Overview in the
 * viewport and starts a 50 ms timer. Each tick copies the parameters into the knobs, and a knob
 * whose value changes tells its listener, which writes the parameter back and rewrites the labels.
 */
#include "PluginEditor.h"

#include "EditorFormulas.h"

using Editor = VelmoraAudioProcessorEditor;

// Rows hold knob, caption, parameter, caption text, size in pixels, pip count, minimum, maximum
// and writer. Gain, Time and Dry/Wet are 100 px with 9 pips, and the others are 75 px with 7. HPF
// runs from 20 to 1000 and LPF from 1000 to 20000.
const Editor::KnobSetting Editor::knobSettings[9] = {
    { &Editor::gainKnob, &Editor::gainCaption, &VelmoraAudioProcessor::overallGainKnob, "Gain", 100, 9, 0.0, 1.0, &Editor::writeGainLabels },
    { &Editor::diffusionKnob, &Editor::diffusionCaption, &VelmoraAudioProcessor::diffusionAmountKnob, "Diffusion", 75, 7, 0.0, 1.0, &Editor::writeDiffusionLabels },
    { &Editor::modulationKnob, &Editor::modulationCaption, &VelmoraAudioProcessor::modulationAmp, "Modulation", 75, 7, 0.1, 16.0, &Editor::writeModulationLabels },
    { &Editor::preDelayKnob, &Editor::preDelayCaption, &VelmoraAudioProcessor::preDelayKnobValue, "Pre-delay", 75, 7, 0.0, 100.0, &Editor::writePreDelayLabels },
    { &Editor::timeKnob, &Editor::timeCaption, &VelmoraAudioProcessor::reverbTimeKnob, "Time", 100, 9, 0.0, 1.0, &Editor::writeTimeLabels },
    { &Editor::hpfKnob, &Editor::hpfCaption, &VelmoraAudioProcessor::hpfFrequency, "HPF", 75, 7, 20.0, 1000.0, &Editor::writeHpfLabels },
    { &Editor::lpfKnob, &Editor::lpfCaption, &VelmoraAudioProcessor::lpfFrequency, "LPF", 75, 7, 1000.0, 20000.0, &Editor::writeLpfLabels },
    { &Editor::bitDepthKnob, &Editor::bitDepthCaption, &VelmoraAudioProcessor::bitDepthKnobValue, "Bit Depth", 75, 7, 8.0, 24.0, &Editor::writeBitDepthLabels },
    { &Editor::dryWetKnob, &Editor::dryWetCaption, &VelmoraAudioProcessor::wetKnobValue, "Dry/Wet", 100, 9, 0.0, 100.0, &Editor::writeDryWetLabels },
};

VelmoraAudioProcessorEditor::VelmoraAudioProcessorEditor (VelmoraAudioProcessor& p)
    : AudioProcessorEditor (&p), processor (p)
{
    // The size is fixed, and resized lays nothing out.
    setSize (850, 644);

    // setUpKnobs has to come before writeInitialValueLabels, which reads the knobs' values.
    // setUpButtons has to come before showSelectionOnButtons, which toggles those buttons and
    // captions the variant ones.
    setUpKnobs();
    setUpButtons();
    showSelectionOnButtons();
    setUpRows();
    buildOverview();
    writeInitialValueLabels();
    writeDelayLabels();
    writeFixedDiagramTexts();

    // The viewport starts at y 280 and is 360 high, so it ends at 640, inside the 644-high window
    // and below the knobs.
    viewport.setBounds (3, 280, 842, 360);
    viewport.setDiagram (overview);
    addAndMakeVisible (viewport);

    // 50 ms is twenty polls of the parameters a second.
    startTimer (50);
}

// The viewport outlives the diagrams it has shown (declaration order), and
// the timer stops with its base.
VelmoraAudioProcessorEditor::~VelmoraAudioProcessorEditor() = default;

double VelmoraAudioProcessorEditor::parameterValueOf (const KnobSetting& setting) const
{
    return VelmoraAudioProcessor::valueOf (*(processor.*setting.parameter));
}

void VelmoraAudioProcessorEditor::setUpKnobs()
{
    for (const auto& setting : knobSettings)
    {
        auto& knob = this->*setting.knob;
        knob.addListener (this);
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setSize (setting.size, setting.size);
        knob.setPipCount (setting.pips);
        knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 50, 25);
        // An interval of 0.0 leaves the knob's values continuous, not stepped.
        knob.setRange (setting.minimum, setting.maximum, 0.0);
        // Asynchronous: the labels that only the knob's listener writes are
        // brought up to date once construction is over.
        knob.setValue (parameterValueOf (setting), juce::sendNotificationAsync);
        addAndMakeVisible (knob);

        auto& caption = this->*setting.caption;
        caption.setText (setting.captionText, juce::dontSendNotification);
        caption.setFont (Tamsel::Fonts::NowRegular);
        caption.setColour (juce::Label::textColourId, Tamsel::Colours::White);
        caption.setJustificationType (juce::Justification::centred);
        // Passing false puts the caption above the knob, not to its left.
        caption.attachToComponent (&knob, false);
        addAndMakeVisible (caption);
    }
}

void VelmoraAudioProcessorEditor::setUpButtons()
{
    // Neighbouring buttons join. The first of a row joins only on its right, the last only on its
    // left, and the middle ones on both sides.
    constexpr int right = juce::Button::ConnectedOnRight;
    constexpr int left = juce::Button::ConnectedOnLeft;

    const struct
    {
        Tamsel::Button& button;
        const char* caption;
        int connectedEdges;
        // Group 1 holds the five algorithm buttons and group 2 the three variant buttons, so at
        // most one of each group stays on.
        int radioGroup;
    } buttons[] = {
        { schroederButton, "Schroeder", right, 1 },
        { moorerButton, "Moorer", left | right, 1 },
        { fdnButton, "FDN - Jot", left | right, 1 },
        { dattorroButton, "Dattorro", left | right, 1 },
        { gardnerButton, "Gardner", left, 1 },
        { variantButton1, nullptr, right, 2 },
        { variantButton2, nullptr, left | right, 2 },
        { variantButton3, nullptr, left, 2 },
    };

    for (const auto& b : buttons)
    {
        b.button.addListener (this);
        // Variant buttons get no caption here, because setVariantCaptions names them for the
        // chosen algorithm.
        if (b.caption != nullptr)
            b.button.setButtonText (b.caption);
        b.button.setConnectedEdges (b.connectedEdges);
        b.button.setButtonStyle (Tamsel::Button::ButtonStyle::toggle);
        b.button.setSize (90, 40);
        b.button.setRadioGroupId (b.radioGroup, juce::sendNotification);
        addAndMakeVisible (b.button);
    }
}

void VelmoraAudioProcessorEditor::showSelectionOnButtons()
{
    Tamsel::Button* const algorithmButtons[] = { &schroederButton, &moorerButton, &fdnButton,
                                                 &dattorroButton, &gardnerButton };
    const int algorithm = processor.algorithmIndex;

    // Index 0 is Schroeder through 4 Gardner, in the array's order. An index outside that range
    // leaves every algorithm button off and the variant captions unwritten.
    if (algorithm >= 0 && algorithm <= 4)
    {
        algorithmButtons[algorithm]->setToggleState (true, juce::dontSendNotification);
        setVariantCaptions (static_cast<ReverbAlgorithm> (algorithm));
    }

    // Without a notification the buttons change state without calling buttonClicked. A variant
    // outside 0 to 2 leaves every variant button off.
    switch (processor.variantIndex)
    {
        case 2: variantButton3.setToggleState (true, juce::dontSendNotification); break;
        case 1: variantButton2.setToggleState (true, juce::dontSendNotification); break;
        case 0: variantButton1.setToggleState (true, juce::dontSendNotification); break;
        default: break;
    }
}

void VelmoraAudioProcessorEditor::setUpRows()
{
    for (auto* knob : { &gainKnob, &diffusionKnob, &modulationKnob, &preDelayKnob, &timeKnob,
                        &hpfKnob, &lpfKnob, &bitDepthKnob, &dryWetKnob })
        knobRow.addComponent (*knob, 0);
    // Each row gets its bounds once here, since resized does nothing.
    knobRow.applyBounds ({ 25, 0, 800, 245 });

    for (auto* button : { &schroederButton, &moorerButton, &fdnButton, &dattorroButton, &gardnerButton })
        algorithmRow.addComponent (*button, 0);
    algorithmRow.setJustifyContent (juce::FlexBox::JustifyContent::center);
    algorithmRow.applyBounds ({ 0, 0, 850, 400 });

    for (auto* button : { &variantButton1, &variantButton2, &variantButton3 })
        variantRow.addComponent (*button, 0);
    variantRow.setJustifyContent (juce::FlexBox::JustifyContent::center);
    variantRow.applyBounds ({ 0, 0, 850, 500 });
}

// Every value label is written once here, from the knobs just set: a knob
// whose value did not change sends no notification, and its labels would
// otherwise stay empty until it next moves.
void VelmoraAudioProcessorEditor::writeInitialValueLabels()
{
    // The Overview blocks are written here without a notification, while the diagram labels still
    // get one.
    for (const auto& setting : knobSettings)
        (this->*setting.writeLabels) ((this->*setting.knob).getValue(), juce::dontSendNotification);
}

void VelmoraAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (Tamsel::Colours::Black);

    g.setFont (Tamsel::Fonts::NowBold.withHeight (30.0f));
    g.setColour (Tamsel::Colours::White);
    // Both words are centred in boxes that start at x 0, one 740 wide and one 970 wide, so their
    // centres fall at 370 and 485 and the two words sit side by side.
    g.drawFittedText ("vel", { 0, 20, 740, 25 }, juce::Justification::centred, 1);
    g.setColour (Tamsel::Colours::Cyan);
    g.drawFittedText ("mora", { 0, 20, 970, 25 }, juce::Justification::centred, 1);
}

// Every bound is fixed in the constructor.
void VelmoraAudioProcessorEditor::resized() {}

void VelmoraAudioProcessorEditor::timerCallback()
{
    // A juce::Slider notifies only when its value actually changes, so a tick on unchanged
    // parameters writes no labels and no parameters.
    for (const auto& setting : knobSettings)
        (this->*setting.knob).setValue (parameterValueOf (setting), juce::sendNotification);
}

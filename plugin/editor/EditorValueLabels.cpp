/*
 * Turns a knob's value into the text of every label that shows a quantity derived from it, on the
 * Overview blocks and on the algorithm diagrams. sliderValueChanged finds the knob's row in
 * knobSettings, stores the value in the processor parameter that row names, and calls the row's
 * writer through a member-function pointer. Each writer formats with fixed at one or two decimals.
 * Overview blocks take the notification the caller passes, while diagram labels always get one.
 * The pre-delay and filter writers read the processor's stored sample rate, and the time writer
 * reads its algorithm and variant indices.
 */
#include "PluginEditor.h"

#include "EditorFormulas.h"

using EditorFormulas::fixed;

namespace
{
// Diagram labels use this whatever notification the caller asks for on the Overview blocks.
constexpr auto notify = juce::sendNotification;
} // namespace

// The slider is matched by address against each row's knob member. The nine rows name nine
// distinct knobs, so one row handles it, and a slider found in no row changes nothing.
void VelmoraAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    for (const auto& setting : knobSettings)
    {
        if (slider != &(this->*setting.knob))
            continue;

        const double value = slider->getValue();
        // The parameter tells the host of the new value.
        *(processor.*setting.parameter) = static_cast<float> (value);
        (this->*setting.writeLabels) (value, notify);
    }
}

void VelmoraAudioProcessorEditor::writeGainLabels (double value, juce::NotificationType blockNotification)
{
    const auto decibels = EditorFormulas::decibelsForGain (value);

    // The Overview block and the decibel label show one decimal, and the linear gain shows two.
    gainBlock.setText (fixed (decibels, 1), blockNotification);
    gainDiagram.decibelLabel.setText (fixed (decibels, 1), notify);
    gainDiagram.linearGainLabel.setText (fixed (value, 2), notify);
}

// No Overview block follows Diffusion, so the notification argument is unused.
void VelmoraAudioProcessorEditor::writeDiffusionLabels (double value, juce::NotificationType)
{
    // One gain serves all six all-passes of the Schroeder and Moorer diagrams. The feedback label
    // shows it negated, so 0.7 reads "-0.70" and the feedforward label reads "0.70".
    const auto gain = EditorFormulas::allpassGainForDiffusion (value);

    for (auto* allpass : { &schroederDiagram.allpass1, &schroederDiagram.allpass2, &schroederDiagram.allpass3,
                           &moorerDiagram.allpass1, &moorerDiagram.allpass2, &moorerDiagram.allpass3 })
    {
        allpass->feedbackGainLabel.setText (fixed (-gain, 2), notify);
        allpass->feedforwardGainLabel.setText (fixed (gain, 2), notify);
    }
}

void VelmoraAudioProcessorEditor::writeModulationLabels (double value, juce::NotificationType)
{
    // A value of 2.5 gives "2.50 samples", shown with a ± prefix, and "2.5*sin(x)" for the
    // oscillator.
    const auto depth = fixed (value, 2) + " samples";
    const auto lfo = fixed (value, 1) + "*sin(x)";

    // Per diagram, first every delay block, then every oscillator.
    for (const auto& blocks : delayBlocksByDiagram())
    {
        for (const auto& block : blocks)
        {
            // Delay blocks that open no modulated delay have nothing to show, so they are skipped.
            if (block.moddelay != nullptr)
            {
                block.moddelay->delayLabel.setText (depth, notify);
                block.moddelay->delayLabel.setPrefix ("\u00b1", juce::dontSendNotification);
            }
        }

        for (const auto& block : blocks)
            if (block.moddelay != nullptr)
                block.moddelay->lfoLabel.setText (lfo, notify);
    }
}

void VelmoraAudioProcessorEditor::writePreDelayLabels (double value, juce::NotificationType blockNotification)
{
    // Milliseconds to whole samples, truncated: at 48000 Hz, 10 ms gives 480 samples.
    const auto samples = static_cast<int> (processor.storedSampleRate.load() * value / 1000.0);

    preDelayBlock.setText (fixed (value, 2), blockNotification);
    predelayDiagram.millisecondsLabel.setText (fixed (value, 2), notify);
    predelayDiagram.samplesLabel.setText (EditorFormulas::delayMarkup (samples), notify);
}

void VelmoraAudioProcessorEditor::writeTimeLabels (double value, juce::NotificationType blockNotification)
{
    const int algorithm = processor.algorithmIndex;
    const int variant = processor.variantIndex;

    // When reverbTimeSeconds yields nothing, the Overview reverb block and the FDN gain keep their
    // old text, but the comb, plate and Gardner labels below are still written.
    if (const auto seconds = EditorFormulas::reverbTimeSeconds (algorithm, variant, value))
    {
        const bool isFdn = algorithm == static_cast<int> (ReverbAlgorithm::fdn);

        // The compact font is set before the text is written.
        if (isFdn)
            fdnDiagram.gainLabel.setFont (compactFont());

        reverbBlock.setText (fixed (*seconds, 2), blockNotification);

        // The FDN loop gain is written only while FDN is the chosen algorithm and fdnLoopGain
        // yields a value.
        if (isFdn)
            if (const auto loopGain = EditorFormulas::fdnLoopGain (variant, value))
                fdnDiagram.gainLabel.setText (fixed (*loopGain, 2), notify);
    }

    // Written whatever the algorithm, so that hidden diagrams are current
    // when they are shown.
    const auto combGain = fixed (EditorFormulas::combGainForTime (value), 2);

    // All eight Schroeder combs and all six Moorer combs share one gain, worked out from the Time
    // knob.
    for (auto* comb : { &schroederDiagram.comb1, &schroederDiagram.comb2, &schroederDiagram.comb3,
                        &schroederDiagram.comb4, &schroederDiagram.comb5, &schroederDiagram.comb6,
                        &schroederDiagram.comb7, &schroederDiagram.comb8 })
        comb->gainLabel.setText (combGain, notify);

    for (auto* comb : { &moorerDiagram.comb1, &moorerDiagram.comb2, &moorerDiagram.comb3,
                        &moorerDiagram.comb4, &moorerDiagram.comb5, &moorerDiagram.comb6 })
        comb->feedbackGainLabel.setText (combGain, notify);

    const auto decay = fixed (EditorFormulas::plateDecayForTime (value), 2);
    dattorroDiagram.decayLabel1.setText (decay, notify);
    dattorroDiagram.decayLabel2.setText (decay, notify);

    Tamsel::Label* const roomLoopGains[] = { &gardnerSmallDiagram.loopGainLabel, &gardnerMediumDiagram.loopGainLabel,
                                             &gardnerLargeDiagram.loopGainLabel };

    // Room 0 is the small Gardner diagram, 1 the medium and 2 the large, in the order of the array
    // above.
    for (int room = 0; room < 3; ++room)
    {
        roomLoopGains[room]->setFont (compactFont());
        roomLoopGains[room]->setText (fixed (EditorFormulas::gardnerLoopGainForTime (room, value), 2), notify);
    }
}

void VelmoraAudioProcessorEditor::writeHpfLabels (double value, juce::NotificationType blockNotification)
{
    // Whole hertz, truncated: 250.7 shows "250".
    hpfBlock.setText (juce::String (static_cast<int> (value)), blockNotification);
    writeBiquadLabels (hpfDiagram, value, true);
}

void VelmoraAudioProcessorEditor::writeLpfLabels (double value, juce::NotificationType blockNotification)
{
    lpfBlock.setText (juce::String (static_cast<int> (value)), blockNotification);
    writeBiquadLabels (lpfDiagram, value, false);
}

void VelmoraAudioProcessorEditor::writeBiquadLabels (Tamsel::Diagrams::BiquadFilter& diagram, double frequency,
                                                     bool highPass)
{
    // The coefficients depend on the processor's stored sample rate as well as on the frequency,
    // so one frequency gives different values at different rates.
    const auto values = EditorFormulas::biquadLabelValues (frequency, processor.storedSampleRate.load(), highPass);

    diagram.b0Label.setText (fixed (values.b0, 2), notify);
    diagram.b1Label.setText (fixed (values.b1, 2), notify);
    diagram.b2Label.setText (fixed (values.b2, 2), notify);
    diagram.a1Label.setText (fixed (values.a1, 2), notify);
    diagram.a2Label.setText (fixed (values.a2, 2), notify);
}

void VelmoraAudioProcessorEditor::writeBitDepthLabels (double value, juce::NotificationType blockNotification)
{
    bitBlock.setText (fixed (value, 1), blockNotification);
}

// Dry is the rest of 100: a wet value of 30 shows "30.0" wet and "70.0" dry.
void VelmoraAudioProcessorEditor::writeDryWetLabels (double value, juce::NotificationType blockNotification)
{
    wetBlock.setText (fixed (value, 1), blockNotification);
    dryBlock.setText (fixed (100.0 - value, 1), blockNotification);
}

/*
 * Fills the reverb diagrams' labels with numbers that stay fixed while the editor runs.
 * writeDelayLabels walks the table that delayBlocksByDiagram builds and turns each block's seconds
 * into sample-count markup at the processor's stored sample rate. writeFixedDiagramTexts writes
 * constant gains, loop-filter coefficients and tap gains. The helpers in the unnamed namespace
 * either build table entries or write one kind of label set, and each sends a change notification.
 */
#include "PluginEditor.h"

#include "EditorFormulas.h"

namespace
{
// Every setText in this file passes this, so each change sends the label's change notification.
constexpr auto notify = juce::sendNotification;

using DelayBlock = VelmoraAudioProcessorEditor::DelayBlock;

// Builds an entry for a filter that holds its own modulated delay: the filter's delayLabel gets
// the text, and the moddelay's delayLabel gets it as a placeholder.
template <typename Filter>
DelayBlock modulated (Filter& filter, double seconds)
{
    return { filter.delayLabel, &filter.moddelay, seconds };
}

// Builds an entry with no modulated delay, so writeDelayLabels writes only the label itself.
DelayBlock plain (Tamsel::Label& label, double seconds)
{
    return { label, nullptr, seconds };
}

// A room's all-pass stage shows g forward and -g back.
template <typename Stage>
void writeStageGain (Stage& stage, const char* gain)
{
    // Ex: gain "0.4" shows "0.4" forward and "-0.4" back; the minus is joined on as text, not
    // computed.
    stage.feedforwardGainLabel.setText (gain, notify);
    stage.feedbackGainLabel.setText (juce::String ("-") + gain, notify);
}

// One caption per coefficient label, plus the cutoff shown on the room's low-pass block and the
// low-pass diagram's title. There is no b2 text, because writeLoopFilter shows b0's text on b2.
struct LoopFilterTexts
{
    const char* cutoff;
    const char* b0;
    const char* b1;
    const char* a1;
    const char* a2;
    const char* title;
};

template <typename Room>
void writeLoopFilter (Room& room, const LoopFilterTexts& texts)
{
    room.lowpassLabel.setText (texts.cutoff, notify);
    room.lowpass.b0Label.setText (texts.b0, notify);
    room.lowpass.b1Label.setText (texts.b1, notify);
    // b2 reuses b0's text, so the two always match: the small room shows ".053" on both.
    room.lowpass.b2Label.setText (texts.b0, notify);
    room.lowpass.a1Label.setText (texts.a1, notify);
    room.lowpass.a2Label.setText (texts.a2, notify);
    room.lowpass.setName (texts.title);
}

// Sets the tap text and the font together, so every tap written here ends up in the font the
// caller passes.
void writeTapGain (Tamsel::Label& tapGain, const char* text, const juce::Font& font)
{
    tapGain.setText (text, notify);
    tapGain.setFont (font);
}
} // namespace

// Every delay block shows the delay, in samples, of the line the engine runs
// for it: channel 0's, except the FDN's four lines, which show channel 1's. Written once: a later change of the sample rate shows
// when the editor is next opened.
void VelmoraAudioProcessorEditor::writeDelayLabels()
{
    // The diagrams' entries are written in turn; grouping them by diagram only sets the order of
    // the writes.
    for (const auto& diagramBlocks : delayBlocksByDiagram())
    {
        for (const auto& block : diagramBlocks)
        {
            // The rate is loaded once per block. Ex: at 48000 Hz, Schroeder comb1's 0.020145 s is
            // 966.96 samples, truncated to "z^{-966}"; at 44100 Hz it is 888.39 samples, so
            // "z^{-888}".
            const auto text = EditorFormulas::delayMarkup (processor.storedSampleRate.load(), block.seconds);
            block.label.setText (text, notify);

            // Only entries made by modulated() or with an explicit moddelay carry one; plain()
            // entries stop here.
            if (block.moddelay != nullptr)
                block.moddelay->delayLabel.setPlaceholder (text);
        }
    }
}

// One inner vector per reverb diagram, in the order Schroeder, Moorer, FDN, Dattorro, then Gardner
// small, medium and large. The seconds are literals here, not read from the processor.
std::vector<std::vector<VelmoraAudioProcessorEditor::DelayBlock>> VelmoraAudioProcessorEditor::delayBlocksByDiagram()
{
    auto& s = schroederDiagram;
    auto& m = moorerDiagram;
    auto& f = fdnDiagram;
    auto& d = dattorroDiagram;
    auto& small = gardnerSmallDiagram;
    auto& medium = gardnerMediumDiagram;
    auto& large = gardnerLargeDiagram;

    // In the Gardner rooms, a nested stage's own delayLabel is a plain entry and each all-pass
    // inside it is a modulated entry of its own; the Dattorro plate mixes modulated all-passes
    // with plain delay labels.
    return {
        {
            modulated (s.comb1, 0.020145), modulated (s.comb2, 0.028601), modulated (s.comb3, 0.037145),
            modulated (s.comb4, 0.047645), modulated (s.comb5, 0.055645), modulated (s.comb6, 0.061854),
            modulated (s.comb7, 0.073604), modulated (s.comb8, 0.081729),
            modulated (s.allpass1, 0.014229), modulated (s.allpass2, 0.011604), modulated (s.allpass3, 0.010229),
        },
        {
            modulated (m.comb1, 0.028551), modulated (m.comb2, 0.036145), modulated (m.comb3, 0.047145),
            modulated (m.comb4, 0.056645), modulated (m.comb5, 0.061834), modulated (m.comb6, 0.073904),
            modulated (m.allpass1, 0.014229), modulated (m.allpass2, 0.011604), modulated (m.allpass3, 0.010229),
        },
        {
            // Channel 1's entries; channel 0 runs on 0.055645, 0.061854, 0.073604, 0.081729.
            { f.delayLabel1, &f.moddelay1, 0.055647 }, { f.delayLabel2, &f.moddelay2, 0.061858 },
            { f.delayLabel3, &f.moddelay3, 0.073602 }, { f.delayLabel4, &f.moddelay4, 0.081727 },
        },
        {
            modulated (d.diffuser1, 0.004771), modulated (d.diffuser2, 0.00359), modulated (d.diffuser3, 0.01273),
            modulated (d.diffuser4, 0.0093),
            modulated (d.upperAllpass1, 0.02257), plain (d.upperDelayLabel1, 0.14962),
            modulated (d.upperAllpass2, 0.06048), plain (d.upperDelayLabel2, 0.12499),
            modulated (d.lowerAllpass1, 0.0305), plain (d.lowerDelayLabel1, 0.14169),
            modulated (d.lowerAllpass2, 0.08924), plain (d.lowerDelayLabel2, 0.10628),
        },
        {
            plain (small.delayLabel, 0.024),
            plain (small.doubleNested.delayLabel, 0.035), modulated (small.doubleNested.allpass1, 0.022),
            modulated (small.doubleNested.allpass2, 0.0083),
            plain (small.nested.delayLabel, 0.066), modulated (small.nested.allpass, 0.03),
        },
        {
            plain (medium.delayLabel1, 0.005), plain (medium.delayLabel2, 0.067), plain (medium.delayLabel3, 0.015),
            plain (medium.delayLabel4, 0.108),
            plain (medium.doubleNested.delayLabel, 0.035), modulated (medium.doubleNested.allpass1, 0.0083),
            modulated (medium.doubleNested.allpass2, 0.022),
            plain (medium.nested.delayLabel, 0.039), modulated (medium.nested.allpass, 0.0098),
            modulated (medium.allpass, 0.03),
        },
        {
            plain (large.delayLabel1, 0.004), plain (large.delayLabel2, 0.017), plain (large.delayLabel3, 0.031),
            plain (large.delayLabel4, 0.003),
            modulated (large.allpass1, 0.008), modulated (large.allpass2, 0.012),
            plain (large.nested.delayLabel, 0.087), modulated (large.nested.allpass, 0.062),
            plain (large.doubleNested.delayLabel, 0.12), modulated (large.doubleNested.allpass1, 0.076),
            modulated (large.doubleNested.allpass2, 0.03),
        },
    };
}

// The values that stand with their blocks: the Moorer combs' loop-filter
// coefficient, the plate's all-pass gains, and the Gardner rooms' taps, loop
// filters and nested all-pass gains.
void VelmoraAudioProcessorEditor::writeFixedDiagramTexts()
{
    // All six Moorer combs show the same loop-filter gain, which depends on neither the room nor
    // the Time knob.
    for (auto* comb : { &moorerDiagram.comb1, &moorerDiagram.comb2, &moorerDiagram.comb3,
                        &moorerDiagram.comb4, &moorerDiagram.comb5, &moorerDiagram.comb6 })
        comb->lowpassGainLabel.setText ("0.01", notify);

    auto& d = dattorroDiagram;
    // Each row binds one plate all-pass, by reference, to its two gain texts; the loop below
    // applies both.
    const struct
    {
        Tamsel::Diagrams::AllpassFilter& allpass;
        const char* feedback;
        const char* feedforward;
    } plateAllpasses[] = {
        { d.diffuser1, "-0.75", "0.75" },     { d.diffuser2, "-0.75", "0.75" },
        { d.diffuser3, "-0.625", "0.625" },   { d.diffuser4, "-0.625", "0.625" },
        { d.upperAllpass1, "0.7", "-0.7" },   { d.upperAllpass2, "-0.5", "0.5" },
        { d.lowerAllpass1, "0.7", "-0.7" },   { d.lowerAllpass2, "-0.5", "0.5" },
    };

    // The signs differ by row. The four diffusers and the second all-pass of each tank show a
    // negative feedback gain and a positive forward gain. The first all-pass of each tank shows
    // the reverse: 0.7 back and -0.7 forward.
    for (const auto& a : plateAllpasses)
    {
        a.allpass.feedbackGainLabel.setText (a.feedback, notify);
        a.allpass.feedforwardGainLabel.setText (a.feedforward, notify);
    }

    // One font object, the 13-point compact one, serves every tap gain and both doubleNested
    // labels.
    const auto font = compactFont();
    auto& small = gardnerSmallDiagram;
    auto& medium = gardnerMediumDiagram;
    auto& large = gardnerLargeDiagram;

    writeTapGain (small.tapGainLabel1, "0.5", font);
    writeTapGain (small.tapGainLabel2, "0.5", font);
    writeLoopFilter (small, { "4200", ".053", ".107", "1.24", "-.46", "Low-Pass Filter, 4.2 kHz" });
    // Each writeStageGain sets only the two labels of the stage it is given, so the outer stage
    // and the all-passes nested in it can be written in any order.
    writeStageGain (small.doubleNested, "0.3");
    writeStageGain (small.doubleNested.allpass1, "0.4");
    writeStageGain (small.doubleNested.allpass2, "0.6");
    writeStageGain (small.nested, "0.1");
    writeStageGain (small.nested.allpass, "0.4");

    writeTapGain (medium.tapGainLabel1, "0.5", font);
    writeTapGain (medium.tapGainLabel2, "0.5", font);
    writeTapGain (medium.tapGainLabel3, "0.5", font);
    writeLoopFilter (medium, { "2500", ".022", ".043", "1.54", "-.629", "Low-Pass Filter, 2.5 kHz" });
    writeStageGain (medium.doubleNested, "0.3");
    writeStageGain (medium.doubleNested.allpass1, "0.7");
    writeStageGain (medium.doubleNested.allpass2, "0.5");
    writeStageGain (medium.nested, "0.3");
    writeStageGain (medium.nested.allpass, "0.6");
    writeStageGain (medium.allpass, "0.5");
    // The medium and large rooms show their doubleNestedLabel in the compact font; buttonClicked
    // sets it again when the Gardner button is pressed.
    medium.doubleNestedLabel.setFont (font);

    // The large room's three taps differ: 0.34 on the first and 0.14 on the other two.
    writeTapGain (large.tapGainLabel1, "0.34", font);
    writeTapGain (large.tapGainLabel2, "0.14", font);
    writeTapGain (large.tapGainLabel3, "0.14", font);
    writeLoopFilter (large, { "2600", ".023", ".046", "1.52", "-.618", "Low-Pass Filter, 2.6 kHz" });
    writeStageGain (large.allpass1, "0.3");
    writeStageGain (large.allpass2, "0.3");
    writeStageGain (large.nested, "0.5");
    writeStageGain (large.nested.allpass, "0.25");
    writeStageGain (large.doubleNested, "0.5");
    writeStageGain (large.doubleNested.allpass1, "0.25");
    writeStageGain (large.doubleNested.allpass2, "0.25");
    large.doubleNestedLabel.setFont (font);
}

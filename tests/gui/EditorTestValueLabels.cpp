/*
 * Tests that turning each editor knob writes its processor parameter and rewrites every label that
 * shows it: the Overview blocks, the labels inside each algorithm's diagram, the prefixes and
 * postfixes around their text, and the short flash a block gives when its text changes. Each test
 * opens the editor, optionally at a sample rate, moves a knob with turn, and then reads back label
 * texts. expectTexts lets one test check labels from many diagrams in a single list and names each
 * failing label. Cases that depend on the algorithm set the processor's algorithm and variant
 * indices before turning the knob.
 */
#include "EditorTestSupport.h"

using namespace EditorTest;

namespace
{
using Editor = VelmoraAudioProcessorEditor;
using LabelOf = std::function<Tamsel::Label& (Editor&)>;

class ValueLabels : public EditorFixture
{
protected:
    struct Expectation
    {
        // Name printed with a failure, since the expected text alone rarely says which label
        // failed.
        const char* label;
        LabelOf get;
        const char* text;
    };

    // EXPECT_EQ does not stop the test, so every expectation in the list is checked and reported,
    // not just the first one that fails.
    void expectTexts (std::initializer_list<Expectation> expectations)
    {
        for (const auto& x : expectations)
            EXPECT_EQ (text (x.get (*editor)), x.text) << x.label;
    }
};

TEST_F (ValueLabels, TurningAKnobSetsItsParameter)
{
    openEditor();

    // Member pointers let one loop reach each knob and the processor parameter it drives, without
    // a test per knob.
    const struct
    {
        Tamsel::Slider Editor::* knob;
        juce::AudioParameterFloat* VelmoraAudioProcessor::* parameter;
        double value;
    } cases[] = {
        { &Editor::gainKnob, &VelmoraAudioProcessor::overallGainKnob, 0.25 },
        { &Editor::diffusionKnob, &VelmoraAudioProcessor::diffusionAmountKnob, 0.5 },
        { &Editor::modulationKnob, &VelmoraAudioProcessor::modulationAmp, 9.0 },
        { &Editor::preDelayKnob, &VelmoraAudioProcessor::preDelayKnobValue, 12.5 },
        { &Editor::timeKnob, &VelmoraAudioProcessor::reverbTimeKnob, 0.75 },
        { &Editor::hpfKnob, &VelmoraAudioProcessor::hpfFrequency, 300.0 },
        { &Editor::lpfKnob, &VelmoraAudioProcessor::lpfFrequency, 9000.0 },
        { &Editor::bitDepthKnob, &VelmoraAudioProcessor::bitDepthKnobValue, 12.0 },
        { &Editor::dryWetKnob, &VelmoraAudioProcessor::wetKnobValue, 40.0 },
    };

    for (const auto& c : cases)
    {
        turn ((*editor).*c.knob, c.value);
        // The expected value is cast to float so that two floats are compared; the parameter's
        // name, cut to 20 characters, says which row failed.
        EXPECT_EQ (((*processor).*c.parameter)->get(), (float) c.value) << ((*processor).*c.parameter)->getName (20);
    }
}

TEST_F (ValueLabels, GainInDecibelsWithAFloorForSilence)
{
    openEditor();

    // The decibel text has a floor of -96.0: 0.0001 is -80 dB and still shows as -80.0, but
    // 0.00009 lies below it and shows -96.0, the same as silence. The linear text has two
    // decimals, so both of these tiny gains read 0.00.
    const struct { double gain; const char* decibels; const char* linear; } cases[] = {
        { 0.0, "-96.0", "0.00" },
        { 0.5, "-6.0", "0.50" },
        { 0.0001, "-80.0", "0.00" },
        { 0.00009, "-96.0", "0.00" },
        { 1.0, "0.0", "1.00" },
    };

    for (const auto& c : cases)
    {
        turn (editor->gainKnob, c.gain);
        SCOPED_TRACE (c.gain);
        expectTexts ({ { "gain block", [] (Editor& e) -> auto& { return e.gainBlock; }, c.decibels },
                       { "decibels", [] (Editor& e) -> auto& { return e.gainDiagram.decibelLabel; }, c.decibels },
                       { "linear", [] (Editor& e) -> auto& { return e.gainDiagram.linearGainLabel; }, c.linear } });
    }

    // The unit is held as the block's postfix and is not part of its text, which is why the texts
    // above carry no "dB".
    EXPECT_EQ (LabelInternals::postfixOf (editor->gainBlock), "dB");
}

TEST_F (ValueLabels, DiffusionSetsTheSchroederAndMoorerAllpassGains)
{
    openEditor();

    // Full diffusion gives all-pass gains of 0.75 and none gives 0.40; each feedback gain is the
    // negated feed-forward gain.
    for (const auto& [diffusion, back, forward] : { std::tuple { 1.0, "-0.75", "0.75" },
                                                      std::tuple { 0.0, "-0.40", "0.40" } })
    {
        turn (editor->diffusionKnob, diffusion);
        for (auto* allpass : { &editor->schroederDiagram.allpass1, &editor->schroederDiagram.allpass3,
                               &editor->moorerDiagram.allpass1, &editor->moorerDiagram.allpass2 })
        {
            EXPECT_EQ (text (allpass->feedbackGainLabel), back);
            EXPECT_EQ (text (allpass->feedforwardGainLabel), forward);
        }
    }

    // The diffusion knob ended at 0.0, yet the plate's first diffuser still reads 0.75, so it does
    // not follow the knob.
    EXPECT_EQ (text (editor->dattorroDiagram.diffuser1.feedforwardGainLabel), "0.75") << "the plate keeps its own";
}

TEST_F (ValueLabels, ModulationDepthOnEveryModulatedDelay)
{
    openEditor();

    // The delay label shows the depth to two decimals with "samples", and the LFO label shows it
    // to one decimal as the factor of sin(x).
    for (const auto& [depth, delayText, lfoText] : { std::tuple { 0.1, "0.10 samples", "0.1*sin(x)" },
                                                       std::tuple { 16.0, "16.00 samples", "16.0*sin(x)" } })
    {
        turn (editor->modulationKnob, depth);

        for (auto* moddelay : { &editor->schroederDiagram.comb1.moddelay, &editor->moorerDiagram.allpass3.moddelay,
                                &editor->fdnDiagram.moddelay4, &editor->dattorroDiagram.lowerAllpass2.moddelay,
                                &editor->gardnerSmallDiagram.nested.allpass.moddelay,
                                &editor->gardnerMediumDiagram.allpass.moddelay,
                                &editor->gardnerLargeDiagram.doubleNested.allpass2.moddelay })
        {
            EXPECT_EQ (text (moddelay->delayLabel), delayText);
            EXPECT_EQ (LabelInternals::prefixOf (moddelay->delayLabel), juce::String (juce::CharPointer_UTF8 ("\xc2\xb1")));
            EXPECT_EQ (text (moddelay->lfoLabel), lfoText);
        }
    }
}

TEST_F (ValueLabels, PreDelayInMillisecondsAndSamples)
{
    // At 48 kHz, 50 ms of pre-delay is 0.050 * 48000 = 2400 samples, shown as the delay z^{-2400}.
    openEditor (48000.0);
    turn (editor->preDelayKnob, 50.0);

    expectTexts ({ { "block", [] (Editor& e) -> auto& { return e.preDelayBlock; }, "50.00" },
                   { "milliseconds", [] (Editor& e) -> auto& { return e.predelayDiagram.millisecondsLabel; }, "50.00" },
                   { "samples", [] (Editor& e) -> auto& { return e.predelayDiagram.samplesLabel; }, "z^{-2400}" } });

    closeEditor();
    // A fresh processor that has never been prepared, opened at a sample rate of 0, counts one
    // sample per second. 99 ms is then 0.099 samples, which shows as z^{-0}.
    processor = std::make_unique<VelmoraAudioProcessor>();
    openEditor (0.0);
    turn (editor->preDelayKnob, 99.0);
    EXPECT_EQ (text (editor->predelayDiagram.samplesLabel), "z^{-0}") << "one sample per second before preparation";
}

TEST_F (ValueLabels, TimeSetsReverbTimeCombGainsDecayAndLoopGains)
{
    openEditor();

    const struct
    {
        int algorithm, variant;
        double time;
        const char* reverbTime;
        // A null expectation means the FDN label must still hold the placeholder written before
        // the turn.
        const char* fdnLoopGain; // null: not written
    } cases[] = {
        { 0, 0, 1.0, "3.44", nullptr },
        { 0, 2, 1.0, "4.00", nullptr },
        { 1, 1, 1.0, "4.46", nullptr },
        { 2, 0, 1.0, "5.82", "0.65" },
        { 2, 2, 1.0, "5.10", "0.47" },
        { 3, 2, 1.0, "3.40", nullptr },
        { 4, 2, 1.0, "4.62", nullptr },
        { 4, 0, 0.0, "0.45", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("algorithm " + juce::String (c.algorithm) + ", variant " + juce::String (c.variant));
        processor->algorithmIndex = c.algorithm;
        processor->variantIndex = c.variant;
        // Placeholder text that shows whether this turn wrote the FDN loop gain at all.
        editor->fdnDiagram.gainLabel.setText ("unwritten", juce::dontSendNotification);
        // Moving first to some other value makes the second turn a real change, even when the
        // previous case left the knob at the same time value.
        turn (editor->timeKnob, c.time == 1.0 ? 0.5 : 1.0);
        turn (editor->timeKnob, c.time);

        EXPECT_EQ (text (editor->reverbBlock), c.reverbTime);
        EXPECT_EQ (text (editor->fdnDiagram.gainLabel), c.fdnLoopGain != nullptr ? c.fdnLoopGain : "unwritten");
        if (c.fdnLoopGain != nullptr)
        {
            // A loop gain that is written also gets a 13-pixel font.
            EXPECT_EQ (editor->fdnDiagram.gainLabel.getFont().getHeight(), 13.0f);
        }
    }

    // The last case left the knob at 0.0, so turning to 1.0 is a change. The Schroeder and Moorer
    // comb gains read -0.90 at full time and -0.60 at none.
    turn (editor->timeKnob, 1.0);
    expectTexts ({ { "Schroeder comb", [] (Editor& e) -> auto& { return e.schroederDiagram.comb8.gainLabel; }, "-0.90" },
                   { "Moorer comb", [] (Editor& e) -> auto& { return e.moorerDiagram.comb1.feedbackGainLabel; }, "-0.90" },
                   { "plate decay 1", [] (Editor& e) -> auto& { return e.dattorroDiagram.decayLabel1; }, "0.80" },
                   { "plate decay 2", [] (Editor& e) -> auto& { return e.dattorroDiagram.decayLabel2; }, "0.80" },
                   { "small room loop", [] (Editor& e) -> auto& { return e.gardnerSmallDiagram.loopGainLabel; }, "0.47" },
                   { "medium room loop", [] (Editor& e) -> auto& { return e.gardnerMediumDiagram.loopGainLabel; }, "0.70" },
                   { "large room loop", [] (Editor& e) -> auto& { return e.gardnerLargeDiagram.loopGainLabel; }, "0.68" } });
    EXPECT_EQ (editor->gardnerLargeDiagram.loopGainLabel.getFont().getHeight(), 13.0f);

    turn (editor->timeKnob, 0.0);
    EXPECT_EQ (text (editor->schroederDiagram.comb1.gainLabel), "-0.60");
}

TEST_F (ValueLabels, AnUnknownAlgorithmLeavesTheReverbTimeButUpdatesTheDiagrams)
{
    openEditor();
    // Index 7 is none of the algorithms 0 to 4 that the time cases cover.
    processor->algorithmIndex = 7;

    const auto before = text (editor->reverbBlock);
    turn (editor->timeKnob, 0.5);

    EXPECT_EQ (text (editor->reverbBlock), before);
    // At time 0.5 the comb gain is -0.75, midway between -0.60 at 0 and -0.90 at 1, and the plate
    // decay is 0.55.
    EXPECT_EQ (text (editor->schroederDiagram.comb1.gainLabel), "-0.75");
    EXPECT_EQ (text (editor->dattorroDiagram.decayLabel1), "0.55");
}

TEST_F (ValueLabels, FilterKnobsSetTheirBlocksAndBiquadCoefficients)
{
    openEditor (48000.0);

    turn (editor->hpfKnob, 200.0);
    turn (editor->lpfKnob, 6000.0);

    // The -a1 and -a2 rows show the denominator coefficients negated. For the 200 Hz high-pass at
    // 48 kHz, b1 is -2 times b0 and b2 equals b0.
    expectTexts ({ { "HPF block", [] (Editor& e) -> auto& { return e.hpfBlock; }, "200" },
                   { "HPF b0", [] (Editor& e) -> auto& { return e.hpfDiagram.b0Label; }, "0.95" },
                   { "HPF b1", [] (Editor& e) -> auto& { return e.hpfDiagram.b1Label; }, "-1.90" },
                   { "HPF b2", [] (Editor& e) -> auto& { return e.hpfDiagram.b2Label; }, "0.95" },
                   { "HPF -a1", [] (Editor& e) -> auto& { return e.hpfDiagram.a1Label; }, "1.90" },
                   { "HPF -a2", [] (Editor& e) -> auto& { return e.hpfDiagram.a2Label; }, "-0.90" },
                   { "LPF block", [] (Editor& e) -> auto& { return e.lpfBlock; }, "6000" },
                   { "LPF b0", [] (Editor& e) -> auto& { return e.lpfDiagram.b0Label; }, "0.06" },
                   { "LPF b1", [] (Editor& e) -> auto& { return e.lpfDiagram.b1Label; }, "0.12" },
                   { "LPF b2", [] (Editor& e) -> auto& { return e.lpfDiagram.b2Label; }, "0.06" },
                   { "LPF -a1", [] (Editor& e) -> auto& { return e.lpfDiagram.a1Label; }, "0.59" },
                   { "LPF -a2", [] (Editor& e) -> auto& { return e.lpfDiagram.a2Label; }, "0.17" } });

    // The frequency block drops the fraction rather than rounding it, so 199.7 reads 199.
    turn (editor->hpfKnob, 199.7);
    EXPECT_EQ (text (editor->hpfBlock), "199");
}

TEST_F (ValueLabels, BitDepthAndTheDryWetShares)
{
    openEditor();

    // The bit depth shows one decimal, so 12.34 reads 12.3, and the dry share is 100 minus the wet
    // share: 30 gives 70.
    turn (editor->bitDepthKnob, 12.34);
    turn (editor->dryWetKnob, 30.0);

    EXPECT_EQ (text (editor->bitBlock), "12.3");
    EXPECT_EQ (text (editor->wetBlock), "30.0");
    EXPECT_EQ (text (editor->dryBlock), "70.0");
    EXPECT_EQ (LabelInternals::postfixOf (editor->wetBlock), "%");
    EXPECT_EQ (LabelInternals::postfixOf (editor->dryBlock), "%");
}

TEST_F (ValueLabels, OnlyARealChangeOfTextFlashesABlock)
{
    openEditor (48000.0);
    // The HPF block already reads 200, and 200.3 also reads 200, so the text does not change and
    // the block does not flash.
    turn (editor->hpfKnob, 200.3);
    EXPECT_FALSE (editor->hpfBlock.isTimerRunning()) << "200.3 still reads 200";

    turn (editor->hpfKnob, 250.0);
    EXPECT_TRUE (editor->hpfBlock.isTimerRunning());
}

// With the processor's values as the editor opens, the Overview's blocks and
// every diagram label hold their values at once, also for knobs whose value
// does not change as they are set up and so send no notification.
TEST_F (ValueLabels, EveryLabelHoldsItsValueAsTheEditorOpens)
{
    *processor->diffusionAmountKnob = 0.0f;   // the knob's own minimum
    *processor->modulationAmp = 0.1f;
    *processor->reverbTimeKnob = 0.0f;
    processor->prepareToPlay (48000.0, 512);

    // The editor is built straight after preparation at 48 kHz, so its labels must be filled in
    // its constructor. Diffusion 0, modulation 0.1 and time 0 give the same texts as in the tests
    // above.
    editor = std::make_unique<VelmoraAudioProcessorEditor> (*processor);
    window.addAndMakeVisible (*editor);

    expectTexts ({ { "bit", [] (Editor& e) -> auto& { return e.bitBlock; }, "24.0" },
                   { "pre-delay", [] (Editor& e) -> auto& { return e.preDelayBlock; }, "0.00" },
                   { "pre-delay ms", [] (Editor& e) -> auto& { return e.predelayDiagram.millisecondsLabel; }, "0.00" },
                   { "pre-delay samples", [] (Editor& e) -> auto& { return e.predelayDiagram.samplesLabel; }, "z^{-0}" },
                   { "reverb", [] (Editor& e) -> auto& { return e.reverbBlock; }, "0.62" },
                   { "HPF", [] (Editor& e) -> auto& { return e.hpfBlock; }, "200" },
                   { "LPF", [] (Editor& e) -> auto& { return e.lpfBlock; }, "6000" },
                   { "wet", [] (Editor& e) -> auto& { return e.wetBlock; }, "100.0" },
                   { "dry", [] (Editor& e) -> auto& { return e.dryBlock; }, "0.0" },
                   { "gain", [] (Editor& e) -> auto& { return e.gainBlock; }, "0.0" },
                   { "all-pass gain", [] (Editor& e) -> auto& { return e.schroederDiagram.allpass2.feedforwardGainLabel; }, "0.40" },
                   { "modulation", [] (Editor& e) -> auto& { return e.fdnDiagram.moddelay1.lfoLabel; }, "0.1*sin(x)" },
                   { "comb gain", [] (Editor& e) -> auto& { return e.moorerDiagram.comb2.feedbackGainLabel; }, "-0.60" },
                   { "HPF b0", [] (Editor& e) -> auto& { return e.hpfDiagram.b0Label; }, "0.95" } });

    // A block whose text is first set as the editor opens does not start its flash timer.
    EXPECT_FALSE (editor->gainBlock.isTimerRunning()) << "the Overview does not flash as it opens";
}
} // namespace

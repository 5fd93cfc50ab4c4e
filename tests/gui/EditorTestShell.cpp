/*
 * Checks the editor's fixed layout and how it is tied to the processor: where the knobs and
 * buttons sit and what state they start in, the delay lengths and gains the diagram labels show,
 * how parameter changes reach the knobs and blocks, and how closing and reopening rebuild the
 * view. Each test opens the editor with the fixture's openEditor. That call prepares the processor
 * at 48000 Hz unless given another rate, or not at all for 0. Values written to the processor
 * before opening are read when the editor is built. Later changes show only after a timerCallback
 * tick and the delivery of pending messages.
 */
#include "EditorTestSupport.h"

using namespace EditorTest;

namespace
{
// Adds nothing to the fixture; it only gives these tests their own suite name.
class EditorShell : public EditorFixture
{
};

TEST_F (EditorShell, KnobsShowTheirParametersWithTheirRangesSizesAndCaptions)
{
    *processor->modulationAmp = 7.5f;
    // The modulation parameter is moved off its starting value before the editor exists, so the
    // modulation knob's value check compares against 7.5.
    openEditor();

    auto& e = *editor;
    auto& p = *processor;

    // One row per knob, in left-to-right order. The order matters because the loop requires each
    // knob to start at or after the right edge of the one before it.
    const struct
    {
        Tamsel::Slider& knob;
        juce::AudioParameterFloat* parameter;
        juce::Label& caption;
        const char* captionText;
        // size is checked as both width and height; pips is the count getPipCount must return.
        int size, pips;
        // The range is compared exactly with getMinimum and getMaximum. The interval is expected
        // to be 0 for every knob, so no knob snaps to steps.
        double minimum, maximum;
    } knobs[] = {
        { e.gainKnob, p.overallGainKnob, e.gainCaption, "Gain", 100, 9, 0, 1 },
        { e.diffusionKnob, p.diffusionAmountKnob, e.diffusionCaption, "Diffusion", 75, 7, 0, 1 },
        { e.modulationKnob, p.modulationAmp, e.modulationCaption, "Modulation", 75, 7, 0.1, 16 },
        { e.preDelayKnob, p.preDelayKnobValue, e.preDelayCaption, "Pre-delay", 75, 7, 0, 100 },
        { e.timeKnob, p.reverbTimeKnob, e.timeCaption, "Time", 100, 9, 0, 1 },
        { e.hpfKnob, p.hpfFrequency, e.hpfCaption, "HPF", 75, 7, 20, 1000 },
        { e.lpfKnob, p.lpfFrequency, e.lpfCaption, "LPF", 75, 7, 1000, 20000 },
        { e.bitDepthKnob, p.bitDepthKnobValue, e.bitDepthCaption, "Bit Depth", 75, 7, 8, 24 },
        { e.dryWetKnob, p.wetKnobValue, e.dryWetCaption, "Dry/Wet", 100, 9, 0, 100 },
    };

    // Starts at the row's left margin. The first knob may begin no further left than x = 25, and
    // each later knob no further left than the previous knob's right edge, so overlapping or
    // reordered knobs fail.
    int previousRight = 25;

    for (const auto& k : knobs)
    {
        SCOPED_TRACE (k.captionText);
        // Compared exactly: the knob must hold the parameter's own value, for example 7.5 for the
        // modulation knob.
        EXPECT_EQ (k.knob.getValue(), k.parameter->get());
        EXPECT_EQ (k.knob.getMinimum(), k.minimum);
        EXPECT_EQ (k.knob.getMaximum(), k.maximum);
        EXPECT_EQ (k.knob.getInterval(), 0.0);
        EXPECT_EQ (k.knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (k.knob.getPipCount(), k.pips);
        EXPECT_EQ (k.knob.getWidth(), k.size);
        EXPECT_EQ (k.knob.getHeight(), k.size);

        // One row, centred on y = 122.5, spread from x = 25 to 825.
        EXPECT_NEAR (k.knob.getBounds().toFloat().getCentreY(), 122.5f, 1.0f);
        EXPECT_GE (k.knob.getX(), previousRight);
        previousRight = k.knob.getRight();

        EXPECT_EQ (k.caption.getText(), k.captionText);
        EXPECT_EQ (k.caption.findColour (juce::Label::textColourId), Tamsel::Colours::White);
        // The caption must be attached to this knob and must end at or above the knob's top edge.
        EXPECT_EQ (k.caption.getAttachedComponent(), &k.knob);
        EXPECT_LE (k.caption.getBottom(), k.knob.getY()) << "the caption stands above its knob";
    }

    // After the loop this holds the last knob's right edge, which must close the row at x = 825 at
    // most.
    EXPECT_LE (previousRight, 825);
}

TEST_F (EditorShell, ButtonsFormTwoJoinedStripsAboveTheViewport)
{
    openEditor();
    auto& e = *editor;

    // Connected edges are bit flags, so a button in the middle of a strip carries both, and each
    // end button carries only the side facing inward.
    constexpr int left = juce::Button::ConnectedOnLeft, right = juce::Button::ConnectedOnRight;

    // Two strips of 90 by 40 buttons that touch edge to edge. Radio group 1 holds the five
    // algorithm buttons at y = 180 from x = 200. Radio group 2 holds the three variant buttons at
    // y = 230 from x = 290, which puts them under the second to fourth algorithm buttons.
    const struct
    {
        Tamsel::Button& button;
        const char* caption;
        int edges, radioGroup, x, y;
    } buttons[] = {
        { e.schroederButton, "Schroeder", right, 1, 200, 180 },
        { e.moorerButton, "Moorer", left | right, 1, 290, 180 },
        { e.fdnButton, "FDN - Jot", left | right, 1, 380, 180 },
        { e.dattorroButton, "Dattorro", left | right, 1, 470, 180 },
        { e.gardnerButton, "Gardner", left, 1, 560, 180 },
        { e.variantButton1, "Four", right, 2, 290, 230 },
        { e.variantButton2, "Six", left | right, 2, 380, 230 },
        { e.variantButton3, "Eight", left, 2, 470, 230 },
    };

    for (const auto& b : buttons)
    {
        SCOPED_TRACE (b.caption);
        EXPECT_EQ (b.button.getButtonText(), b.caption);
        EXPECT_EQ (b.button.getConnectedEdgeFlags(), b.edges);
        EXPECT_EQ (b.button.getRadioGroupId(), b.radioGroup);
        EXPECT_EQ (b.button.getBounds(), juce::Rectangle<int> (b.x, b.y, 90, 40));
        EXPECT_TRUE (b.button.getClickingTogglesState());
    }

    // The processor starts on Schroeder with four combs.
    EXPECT_TRUE (e.schroederButton.getToggleState());
    EXPECT_TRUE (e.variantButton1.getToggleState());
    // Both states are ORed, so the check fails if either of these neighbours is also on.
    EXPECT_FALSE (e.moorerButton.getToggleState() || e.variantButton2.getToggleState());

    // The viewport fills the space below the strips from y = 280. It opens on the diagram named
    // Overview, with that diagram's content placed directly in the viewport.
    EXPECT_EQ (e.viewport.getBounds(), juce::Rectangle<int> (3, 280, 842, 360));
    EXPECT_TRUE (isShown (e.overview));
    EXPECT_EQ (e.overview.getName(), "Overview");
}

TEST_F (EditorShell, DelayBlocksShowTheEnginesDelaysInSamples)
{
    // Each case gives a sample rate, the label showing a delay's length, and a getter for the
    // modulated delay the block opens into. The getter returns nullptr for blocks without one,
    // which skips the second check.
    const struct
    {
        double sampleRate;
        const char* block;
        std::function<Tamsel::Label& (VelmoraAudioProcessorEditor&)> label;
        std::function<Tamsel::Diagrams::Moddelay* (VelmoraAudioProcessorEditor&)> moddelay;
        const char* expected;
    } cases[] = {
        { 44100, "first Schroeder comb", [] (auto& e) -> auto& { return e.schroederDiagram.comb1.delayLabel; },
          [] (auto& e) { return &e.schroederDiagram.comb1.moddelay; }, "z^{-888}" },
        { 44100, "last Schroeder comb", [] (auto& e) -> auto& { return e.schroederDiagram.comb8.delayLabel; },
          [] (auto& e) { return &e.schroederDiagram.comb8.moddelay; }, "z^{-3604}" },
        { 44100, "third Schroeder all-pass (line 10)", [] (auto& e) -> auto& { return e.schroederDiagram.allpass3.delayLabel; },
          [] (auto& e) { return &e.schroederDiagram.allpass3.moddelay; }, "z^{-451}" },
        { 44100, "first Schroeder all-pass (line 8)", [] (auto& e) -> auto& { return e.schroederDiagram.allpass1.delayLabel; },
          [] (auto& e) { return &e.schroederDiagram.allpass1.moddelay; }, "z^{-627}" },
        { 48000, "first Moorer comb", [] (auto& e) -> auto& { return e.moorerDiagram.comb1.delayLabel; },
          [] (auto& e) { return &e.moorerDiagram.comb1.moddelay; }, "z^{-1370}" },
        { 48000, "last Moorer comb", [] (auto& e) -> auto& { return e.moorerDiagram.comb6.delayLabel; },
          [] (auto& e) { return &e.moorerDiagram.comb6.moddelay; }, "z^{-3547}" },
        // The FDN's blocks show the right channel's lengths (the left one's: 2670, 2968).
        { 48000, "first FDN line (right channel)", [] (auto& e) -> auto& { return e.fdnDiagram.delayLabel1; },
          [] (auto& e) { return &e.fdnDiagram.moddelay1; }, "z^{-2671}" },
        { 48000, "second FDN line (right channel)", [] (auto& e) -> auto& { return e.fdnDiagram.delayLabel2; },
          [] (auto& e) { return &e.fdnDiagram.moddelay2; }, "z^{-2969}" },
        { 48000, "plate's fourth input diffuser", [] (auto& e) -> auto& { return e.dattorroDiagram.diffuser4.delayLabel; },
          [] (auto& e) { return &e.dattorroDiagram.diffuser4.moddelay; }, "z^{-446}" },
        { 96000, "plate's first tank delay", [] (auto& e) -> auto& { return e.dattorroDiagram.upperDelayLabel1; },
          [] (auto&) { return nullptr; }, "z^{-14363}" },
        { 48000, "small room's nested all-pass (outer)", [] (auto& e) -> auto& { return e.gardnerSmallDiagram.nested.delayLabel; },
          [] (auto&) { return nullptr; }, "z^{-3168}" },
        { 48000, "large room's double-nested second all-pass", [] (auto& e) -> auto& { return e.gardnerLargeDiagram.doubleNested.allpass2.delayLabel; },
          [] (auto& e) { return &e.gardnerLargeDiagram.doubleNested.allpass2.moddelay; }, "z^{-1440}" },
        { 48000, "medium room's loop delay", [] (auto& e) -> auto& { return e.gardnerMediumDiagram.delayLabel4; },
          [] (auto&) { return nullptr; }, "z^{-5184}" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.block) + " at " + juce::String (c.sampleRate));
        // A fresh processor for each case, prepared at that case's rate by openEditor. closeEditor
        // at the end of each pass removes the editor before the next pass replaces the processor
        // it was built from.
        processor = std::make_unique<VelmoraAudioProcessor>();
        openEditor (c.sampleRate);

        // The label holds the length in the z^{-n} markup, with n in samples at this case's rate.
        EXPECT_EQ (text (c.label (*editor)), c.expected);
        if (auto* moddelay = c.moddelay (*editor))
        {
            EXPECT_EQ (LabelInternals::placeholderOf (moddelay->delayLabel), c.expected)
                << "the modulated delay shows the length at rest";
        }

        closeEditor();
    }
}

TEST_F (EditorShell, BeforeTheFirstPreparationEveryDelayShowsZeroSamplesUntilReopened)
{
    // A rate of 0.0 opens the editor without preparing the processor, so every delay label reads
    // zero samples.
    openEditor (0.0);
    EXPECT_EQ (text (editor->schroederDiagram.comb1.delayLabel), "z^{-0}");
    EXPECT_EQ (text (editor->gardnerLargeDiagram.delayLabel4), "z^{-0}");

    // Preparing the processor later and ticking the timer leaves the open editor's delay labels at
    // zero.
    processor->prepareToPlay (44100.0, 512);
    editor->timerCallback();
    EXPECT_EQ (text (editor->schroederDiagram.comb1.delayLabel), "z^{-0}");

    // Only an editor built after preparation reads the lengths. 888 matches the 44100 Hz case of
    // the previous test.
    closeEditor();
    openEditor (0.0);
    EXPECT_EQ (text (editor->schroederDiagram.comb1.delayLabel), "z^{-888}");
}

TEST_F (EditorShell, FixedDiagramValuesAreWrittenOnce)
{
    // Values that no knob or button changes, each checked once after opening, together with the
    // font heights of some labels and the names of some diagrams.
    openEditor();
    auto& e = *editor;

    EXPECT_EQ (text (e.moorerDiagram.comb4.lowpassGainLabel), "0.01");
    EXPECT_EQ (text (e.dattorroDiagram.diffuser3.feedbackGainLabel), "-0.625");
    EXPECT_EQ (text (e.dattorroDiagram.upperAllpass1.feedforwardGainLabel), "-0.7");
    EXPECT_EQ (text (e.gardnerLargeDiagram.tapGainLabel1), "0.34");
    EXPECT_EQ (e.gardnerLargeDiagram.tapGainLabel1.getFont().getHeight(), 13.0f);
    EXPECT_EQ (text (e.gardnerMediumDiagram.lowpassLabel), "2500");
    EXPECT_EQ (text (e.gardnerSmallDiagram.lowpass.a2Label), "-.46");
    EXPECT_EQ (e.gardnerSmallDiagram.lowpass.getName(), "Low-Pass Filter, 4.2 kHz");
    EXPECT_EQ (text (e.gardnerMediumDiagram.nested.allpass.feedbackGainLabel), "-0.6");
    EXPECT_EQ (text (e.gardnerMediumDiagram.nested.allpass.feedforwardGainLabel), "0.6");
    EXPECT_EQ (e.gardnerMediumDiagram.doubleNestedLabel.getFont().getHeight(), 13.0f);
    EXPECT_EQ (e.gardnerSmallDiagram.doubleNestedLabel.getFont().getHeight(), 14.0f);
    EXPECT_EQ (e.lpfDiagram.getName(), "Bi-Quad Low-Pass Filter");
    EXPECT_EQ (e.hpfDiagram.getName(), "Bi-Quad High-Pass Filter");
}

TEST_F (EditorShell, HostAutomationReachesKnobsAndLabelsWithinOneTick)
{
    openEditor();

    *processor->hpfFrequency = 440.0f;
    *processor->wetKnobValue = 25.0f;
    // The tick carries the processor's new values into the editor. Delivering the pending messages
    // then lets the knobs' notifications update the blocks.
    editor->timerCallback();
    deliverPendingMessages();

    EXPECT_EQ (editor->hpfKnob.getValue(), 440.0);
    EXPECT_EQ (text (editor->hpfBlock), "440");
    // The dry block shows what is left of 100, so wet 25 gives 75.0. Both show one decimal, while
    // the filter frequency shows none.
    EXPECT_EQ (text (editor->wetBlock), "25.0");
    EXPECT_EQ (text (editor->dryBlock), "75.0");
}

TEST_F (EditorShell, ANonFiniteParameterValueShowsAsTheDefault)
{
    openEditor();

    {
        // This object lives only for the NaN write below and ends with the enclosing block.
        const RangeAssertionAllowed hostWritesNaN;
        processor->lpfFrequency->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    }
    editor->timerCallback();
    deliverPendingMessages();

    // Both the knob and the block fall back to the same value, 6000, instead of taking on the
    // non-finite one.
    EXPECT_EQ (editor->lpfKnob.getValue(), 6000.0);
    EXPECT_EQ (text (editor->lpfBlock), "6000");
}

TEST_F (EditorShell, ClosingWhileDeepInsideADiagramAndReopeningRebuildsFromTheProcessor)
{
    openEditor();
    // Three double clicks lead from the Overview into the reverb, then one comb, then its delay,
    // leaving several diagrams on the trail.
    openBlock (editor->reverbBlock);
    openBlock (editor->schroederDiagram.combLabel3);
    openBlock (editor->schroederDiagram.comb3.delayLabel);
    ASSERT_TRUE (isShown (editor->schroederDiagram.comb3.moddelay));

    // The choice is changed while deep inside, so reopening has to take both the buttons and the
    // view from the processor.
    click (editor->gardnerButton);
    click (editor->variantButton2);
    closeEditor();

    openEditor();
    EXPECT_TRUE (editor->gardnerButton.getToggleState());
    EXPECT_TRUE (editor->variantButton2.getToggleState());
    // The second variant shows "Medium" only if the captions are rebuilt for the restored
    // algorithm.
    EXPECT_EQ (editor->variantButton2.getButtonText(), "Medium");
    // Reopening starts again at the Overview, but its reverb block now leads to the medium room
    // diagram.
    EXPECT_TRUE (isShown (editor->overview));
    openBlock (editor->reverbBlock);
    EXPECT_TRUE (isShown (editor->gardnerMediumDiagram));
}

// The title is the product's name in two colours; the whole window is
// written next to the test binary to be looked at.
TEST_F (EditorShell, PaintsTheTitleInTwoColours)
{
    *processor->preDelayKnobValue = 35.0f;
    *processor->reverbTimeKnob = 0.6f;
    // The pre-delay and time parameters are set off their starting values before opening, so the
    // saved picture shows knobs the processor moved.
    openEditor();

    const auto image = GuiTest::snapshot (*editor);
    GuiTest::writePng (image, "EditorWindow.png");

    // Counts near-white pixels left of x = 420 and near-cyan pixels right of it, within the band
    // from y 20 to 44 and x 300 to 559. Pixels at x = 420 count for neither colour.
    int white = 0, cyan = 0;
    for (int y = 20; y < 45; ++y)
        for (int x = 300; x < 560; ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            white += (x < 420 && GuiTest::isNear (pixel, Tamsel::Colours::White, 24)) ? 1 : 0;
            cyan += (x > 420 && GuiTest::isNear (pixel, Tamsel::Colours::Cyan, 24)) ? 1 : 0;
        }

    EXPECT_GT (white, 50) << "\"vel\" in white";
    EXPECT_GT (cyan, 50) << "\"mora\" in cyan";
    // The top-left corner, away from the title, must be exactly black, with a tolerance of 0.
    EXPECT_TRUE (GuiTest::isNear (image.getPixelAt (5, 5), Tamsel::Colours::Black, 0));
}
} // namespace

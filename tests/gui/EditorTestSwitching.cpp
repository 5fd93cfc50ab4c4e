/*
 * Tests what choosing an algorithm and a variant does: the processor's indices, the buttons'
 * states and captions, which reverb diagram the Overview's reverb block opens, the reverb time
 * shown, the engine's tables and delay memory, and where the viewport goes. The fixture's click
 * delivers pending messages after each triggerClick, so every check sees the choice already
 * handled. Algorithms are addressed by index 0 to 4 and variants by 0 to 2, in the strips'
 * left-to-right order.
 */
#include "EditorTestSupport.h"

using namespace EditorTest;

namespace
{
using Editor = VelmoraAudioProcessorEditor;

// Adds index-based access to the two button strips and a way to find which reverb diagram the
// Overview links to.
class Switching : public EditorFixture
{
protected:
    // Takes an index from 0 to 4, in the algorithm strip's order from the left.
    Tamsel::Button& algorithmButton (int algorithm)
    {
        Tamsel::Button* buttons[] = { &editor->schroederButton, &editor->moorerButton, &editor->fdnButton,
                                      &editor->dattorroButton, &editor->gardnerButton };
        return *buttons[algorithm];
    }

    // Takes an index from 0 to 2, in the variant strip's order from the left.
    Tamsel::Button& variantButton (int variant)
    {
        Tamsel::Button* buttons[] = { &editor->variantButton1, &editor->variantButton2, &editor->variantButton3 };
        return *buttons[variant];
    }

    // The algorithm is clicked first, so the variant click applies to the algorithm just chosen.
    void choose (int algorithm, int variant)
    {
        click (algorithmButton (algorithm));
        click (variantButton (variant));
    }

    // The diagram the Overview's "Reverb" block opens, found as the user
    // finds it; the view is brought back to the Overview first.
    const Tamsel::Diagram* reverbDiagramLinked()
    {
        editor->viewport.setDiagram (editor->overview);
        openBlock (editor->reverbBlock);

        // Returns the first of the seven reverb diagrams the viewport shows after the double
        // click, or nullptr when the click opened none of them.
        for (const Tamsel::Diagram* d : reverbDiagrams())
            if (isShown (*d))
                return d;

        return nullptr;
    }

    // This index order is the one the cases' diagram field uses. Entries 0 to 3 belong to the
    // first four algorithms, and 4 to 6 to the last algorithm's three variants.
    std::vector<Tamsel::Diagram*> reverbDiagrams()
    {
        return { &editor->schroederDiagram, &editor->moorerDiagram, &editor->fdnDiagram, &editor->dattorroDiagram,
                 &editor->gardnerSmallDiagram, &editor->gardnerMediumDiagram, &editor->gardnerLargeDiagram };
    }
};

TEST_F (Switching, EachChoiceReachesTheEngineTheCaptionsTheLinkAndTheReverbTime)
{
    openEditor();
    auto& e = *editor;

    // For each choice: the captions all three variant buttons must carry, the index of the linked
    // diagram in reverbDiagrams(), and the reverb block's text with the time knob at 1 and at 0.
    const struct
    {
        int algorithm, variant;
        const char* captions[3];
        int diagram; // in reverbDiagrams()
        const char* reverbTimeAtOne;
        const char* reverbTimeAtZero;
    } cases[] = {
        { 0, 0, { "Four", "Six", "Eight" }, 0, "3.44", "0.62" },
        { 0, 1, { "Four", "Six", "Eight" }, 0, "3.49", "0.66" },
        { 1, 2, { "Hall - ER", "Church - ER", "Studio - ER" }, 1, "4.46", "0.91" },
        { 2, 0, { "Stautner", "Hadamard", "Householder" }, 2, "5.82", "1.40" },
        { 2, 1, { "Stautner", "Hadamard", "Householder" }, 2, "4.79", "1.38" },
        { 2, 2, { "Stautner", "Hadamard", "Householder" }, 2, "5.10", "1.29" },
        { 3, 2, { "No Damping", "Soft", "Hard" }, 3, "3.40", "0.75" },
        { 4, 0, { "Small", "Medium", "Large" }, 4, "0.96", "0.45" },
        { 4, 1, { "Small", "Medium", "Large" }, 5, "1.94", "0.60" },
        { 4, 2, { "Small", "Medium", "Large" }, 6, "4.62", "0.90" },
    };

    // Cases run one after another in the same editor, so each case starts from the state the
    // previous one left.
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("algorithm " + juce::String (c.algorithm) + ", variant " + juce::String (c.variant));
        choose (c.algorithm, c.variant);

        EXPECT_EQ ((int) processor->algorithmIndex, c.algorithm);
        EXPECT_EQ ((int) processor->variantIndex, c.variant);
        EXPECT_TRUE (algorithmButton (c.algorithm).getToggleState());
        EXPECT_TRUE (variantButton (c.variant).getToggleState());

        for (int v = 0; v < 3; ++v)
            EXPECT_EQ (variantButton (v).getButtonText(), c.captions[v]);

        EXPECT_EQ (reverbDiagramLinked(), reverbDiagrams()[(size_t) c.diagram]);
        EXPECT_EQ (text (e.reverbBlock), c.reverbTimeAtOne);

        // The block is not read right after the turn; it is read only after the second click
        // below.
        turn (e.timeKnob, 0.0);
        click (variantButton (c.variant)); // the selected button again: same steps
        EXPECT_EQ (text (e.reverbBlock), c.reverbTimeAtZero);
        // The knob is put back because the next case reads its at-one value straight after
        // choosing, without touching the knob.
        turn (e.timeKnob, 1.0);
    }
}

TEST_F (Switching, TheEngineRebuildsItsTablesAndClearsItsMemoryBetweenBlocks)
{
    openEditor (48000.0);

    // Seeded noise in [-0.5, 0.5) on both channels. 4800 samples last 0.1 s at 48000 Hz.
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> noise (2, 4800);
    juce::Random random (3);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < noise.getNumSamples(); ++i)
            noise.setSample (ch, i, random.nextFloat() - 0.5f);

    // True if any cell of any delay line on either channel is non-zero, walking each line's full
    // capacity through cellBehind.
    const auto delayMemoryInUse = [this]
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int line = 0; line < VelmoraAudioProcessor::numDelayLines; ++line)
                for (int i = 0; i < processor->chain.lines (channel).capacity(); ++i)
                    if (processor->chain.lines (channel).cellBehind (line, i) != 0.0f)
                        return true;
        return false;
    };

    processor->processBlock (noise, midi);
    // Asserted so that the later check has memory that needs clearing.
    ASSERT_TRUE (delayMemoryInUse());

    // The switch is followed by a block with no samples, so any rebuilding and clearing seen
    // afterwards happens inside processBlock itself.
    click (editor->dattorroButton);
    juce::AudioBuffer<float> empty (2, 0);
    processor->processBlock (empty, midi);

    // The table holds the delay in samples, seconds times rate: 0.004771 × 48000 = 229.008.
    EXPECT_FLOAT_EQ (processor->chain.tables.delayTimes[0][0], (float) (0.004771 * 48000)) << "the plate's first diffuser";
    EXPECT_FALSE (delayMemoryInUse());
}

TEST_F (Switching, InsideAReverbTheViewFollowsTheAlgorithm)
{
    openEditor();
    auto& e = *editor;

    openBlock (e.reverbBlock);
    openBlock (e.schroederDiagram.combLabel4);
    ASSERT_TRUE (isShown (e.schroederDiagram.comb4));

    // Switching the algorithm while inside a reverb diagram shows the new algorithm's diagram and
    // leaves the Overview as the only step back.
    click (e.moorerButton);
    EXPECT_TRUE (isShown (e.moorerDiagram));
    EXPECT_TRUE (e.viewport.isInTraversal (e.overview));
    EXPECT_FALSE (e.viewport.isInTraversal (e.schroederDiagram)) << "the Overview is the only step back";

    // Under the last algorithm the variant decides which diagram is shown, so the variant click
    // also moves the view.
    click (e.gardnerButton);
    click (e.variantButton3);
    EXPECT_TRUE (isShown (e.gardnerLargeDiagram)) << "Gardner's variants are rooms of their own";
}

TEST_F (Switching, OutsideAReverbTheViewStays)
{
    openEditor();
    auto& e = *editor;

    // Clicked from the Overview, the algorithm button leaves the view where it is.
    click (e.fdnButton);
    EXPECT_TRUE (isShown (e.overview));

    openBlock (e.gainBlock);
    ASSERT_TRUE (isShown (e.gainDiagram));
    // The view stays on the gain diagram, yet the reverb link has already moved to the medium
    // room.
    click (e.gardnerButton);
    click (e.variantButton2);
    EXPECT_TRUE (isShown (e.gainDiagram));
    EXPECT_EQ (reverbDiagramLinked(), &e.gardnerMediumDiagram);
}

TEST_F (Switching, VariantsOfOtherAlgorithmsNeverNavigate)
{
    openEditor();
    auto& e = *editor;

    click (e.dattorroButton);
    openBlock (e.reverbBlock);
    openBlock (e.dattorroDiagram.diffuserLabel2);
    ASSERT_TRUE (isShown (e.dattorroDiagram.diffuser2));

    // A variant click under this algorithm keeps the view on the diffuser it was on.
    click (e.variantButton3);
    EXPECT_TRUE (isShown (e.dattorroDiagram.diffuser2));
}

TEST_F (Switching, AnyVariantClickPreparesTheFdnAndPlateDiagrams)
{
    openEditor();
    auto& e = *editor;

    // This single variant click, made while neither the FDN nor the plate is chosen, already
    // writes both of their diagrams' labels.
    click (e.variantButton2); // under Schroeder
    EXPECT_EQ (text (e.fdnDiagram.matrixLabel),
               "\\array 1 & 1 & 1 & 1 &// 1 & -1 & 1 & -1 &// 1 & 1 & -1 & -1 &// 1 & -1 & -1 & 1 \\end");
    EXPECT_EQ (text (e.fdnDiagram.gainLabel), "0.43");
    for (auto* damping : { &e.dattorroDiagram.inputDamping, &e.dattorroDiagram.upperDamping, &e.dattorroDiagram.lowerDamping })
    {
        EXPECT_EQ (text (damping->feedbackGainLabel), "0.05");
        EXPECT_EQ (text (damping->inputGainLabel), "0.95");
    }

    // The third variant changes the damping input gain and the matrix text.
    click (e.variantButton3);
    EXPECT_EQ (text (e.dattorroDiagram.upperDamping.inputGainLabel), "0.5");
    EXPECT_EQ (text (e.fdnDiagram.matrixLabel),
               "\\array 1 & -1 & -1 & -1 &// -1 & 1 & -1 & -1 &// -1 & -1 & 1 & -1 &// -1 & -1 & -1 & 1 \\end");

    // Choosing the FDN afterwards sets the gain label's font height and the variant captions.
    click (e.fdnButton);
    EXPECT_EQ (e.fdnDiagram.gainLabel.getFont().getHeight(), 13.0f);
    EXPECT_EQ (e.variantButton3.getButtonText(), "Householder");
}

TEST_F (Switching, SchroederShowsTheCombsItRuns)
{
    openEditor();
    auto& s = editor->schroederDiagram;
    Tamsel::Label* combs[] = { &s.combLabel1, &s.combLabel2, &s.combLabel3, &s.combLabel4,
                               &s.combLabel5, &s.combLabel6, &s.combLabel7, &s.combLabel8 };

    // One character per comb label, x for visible: the first variant shows the middle four, the
    // second six, and the third all eight. The last case returns to the first variant to check
    // that labels are hidden again.
    const struct { int variant; const char* visible; } cases[] = {
        { 0, "..xxxx.." }, { 1, ".xxxxxx." }, { 2, "xxxxxxxx" }, { 0, "..xxxx.." },
    };

    for (const auto& c : cases)
    {
        click (variantButton (c.variant));
        juce::String visible;
        for (auto* comb : combs)
            visible << (comb->isVisible() ? "x" : ".");
        EXPECT_EQ (visible, c.visible) << "variant " << c.variant;
    }

    // combLabel1 was hidden by the last case; a third-variant click under another algorithm must
    // not show it.
    click (editor->moorerButton);
    click (editor->variantButton3);
    EXPECT_FALSE (s.combLabel1.isVisible()) << "only a switch that leaves Schroeder chosen shows its combs";
}

TEST_F (Switching, AnAlgorithmKeepsTheStoredVariant)
{
    openEditor();
    // The variant stored while one algorithm is chosen stays at index 1 after another algorithm is
    // chosen, and that algorithm's linked diagram follows it.
    click (editor->dattorroButton);
    click (editor->variantButton2);
    click (editor->gardnerButton);

    EXPECT_EQ ((int) processor->variantIndex, 1);
    EXPECT_EQ (reverbDiagramLinked(), &editor->gardnerMediumDiagram);
    EXPECT_EQ (editor->gardnerLargeDiagram.doubleNestedLabel.getFont().getHeight(), 13.0f);
}

TEST_F (Switching, TheEditorOpensOnTheProcessorsChoice)
{
    // Indices set on the processor before the editor exists decide which buttons start on, the
    // captions, the FDN's matrix and gain, and the reverb text.
    processor->algorithmIndex = 2;
    processor->variantIndex = 2;
    openEditor();
    auto& e = *editor;

    EXPECT_TRUE (e.fdnButton.getToggleState());
    EXPECT_FALSE (e.schroederButton.getToggleState());
    EXPECT_TRUE (e.variantButton3.getToggleState());
    EXPECT_EQ (e.variantButton1.getButtonText(), "Stautner");
    EXPECT_EQ (e.variantButton1.getToggleState(), false);
    EXPECT_EQ (text (e.fdnDiagram.matrixLabel),
               "\\array 1 & -1 & -1 & -1 &// -1 & 1 & -1 & -1 &// -1 & -1 & 1 & -1 &// -1 & -1 & -1 & 1 \\end");
    EXPECT_EQ (text (e.fdnDiagram.gainLabel), "0.47");
    EXPECT_EQ (text (e.reverbBlock), "5.10");
    EXPECT_EQ (reverbDiagramLinked(), &e.fdnDiagram);
    // The plate's damping label stays empty because the plate was never chosen and no variant was
    // clicked.
    EXPECT_EQ (text (e.dattorroDiagram.inputDamping.inputGainLabel), "") << "written only when the plate is chosen";
}
} // namespace

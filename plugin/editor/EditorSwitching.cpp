/*
 * Keeps the editor's diagrams in step with the processor's algorithm and variant. buildOverview
 * lays out and wires the top-level signal chain, then applySelectionToDiagrams links the Reverb
 * block to the selected diagram and writes its variant labels. buttonClicked stores a new
 * algorithm or variant index on the processor and updates the same labels through
 * showSchroederCombsFor, writeFdnVariant and writeDampingPairs. It moves the viewport when the
 * user is inside a reverb, and last asks the processor to reload its delays and gains. The tables
 * in the unnamed namespace are indexed by algorithm, or by variant from 0 to 2.
 */
#include "PluginEditor.h"

#include "EditorFormulas.h"

namespace
{
// Every setText in this file that does not take a caller's choice sends a change notification.
constexpr auto notify = juce::sendNotification;

// The rows must follow ReverbAlgorithm's integer values, because setVariantCaptions picks a row by
// casting the enum.
struct VariantCaptions
{
    const char* captions[3];
    // One height for all three buttons of an algorithm; the FDN and plate rows use 13 and the rest
    // use 14.
    float fontHeight;
};

// Indexed by algorithm.
const VariantCaptions variantCaptions[5] = {
    { { "Four", "Six", "Eight" }, 14.0f },
    { { "Hall - ER", "Church - ER", "Studio - ER" }, 14.0f },
    { { "Stautner", "Hadamard", "Householder" }, 13.0f },
    { { "No Damping", "Soft", "Hard" }, 13.0f },
    { { "Small", "Medium", "Large" }, 14.0f },
};

// The FDN's feedback matrix per variant, as label markup.
const char* const fdnMatrices[3] = {
    "\\array 0 & 1 & 1 & 0 &// -1 & 0 & 0 & -1 &// 1 & 0 & 0 & -1 &// 0 & 1 & -1 & 0 \\end",
    "\\array 1 & 1 & 1 & 1 &// 1 & -1 & 1 & -1 &// 1 & 1 & -1 & -1 &// 1 & -1 & -1 & 1 \\end",
    "\\array 1 & -1 & -1 & -1 &// -1 & 1 & -1 & -1 &// -1 & -1 & 1 & -1 &// -1 & -1 & -1 & 1 \\end",
};

// The plate's damping filters per variant: feedback gain, input gain.
const char* const dampingPairs[3][2] = {
    { "0.0", "1.0" },
    { "0.05", "0.95" },
    { "0.5", "0.5" },
};

// The same 0 to 2 range as EditorFormulas' own check; each writer below returns early outside it.
bool isVariant (int variant)
{
    return variant >= 0 && variant <= 2;
}
} // namespace

// 13-point NowRegular, used for the FDN gain label, the Gardner tap gains and the doubleNested
// labels.
juce::Font VelmoraAudioProcessorEditor::compactFont()
{
    return Tamsel::Fonts::NowRegular.withHeight (13.0f);
}

void VelmoraAudioProcessorEditor::buildOverview()
{
    // postfix stays null for blocks that show no unit; only Wet, Dry and Gain get one.
    const struct
    {
        Tamsel::Label& block;
        const char* placeholder;
        juce::Rectangle<int> bounds;
        const char* postfix;
    } blocks[] = {
        { bitBlock, "Bit", { 0, 0, 64, 60 }, nullptr },
        { preDelayBlock, "Pre-Delay", { 92, 0, 88, 60 }, nullptr },
        { reverbBlock, "Reverb", { 210, -10, 110, 80 }, nullptr },
        { hpfBlock, "HPF", { 350, 0, 64, 60 }, nullptr },
        { lpfBlock, "LPF", { 440, 0, 64, 60 }, nullptr },
        { wetBlock, "Wet", { 530, 0, 70, 60 }, "%" },
        { dryBlock, "Dry", { 350, 128, 70, 60 }, "%" },
        { gainBlock, "Gain", { 685, 0, 76, 60 }, "dB" },
    };

    for (const auto& b : blocks)
    {
        b.block.setPlaceholder (b.placeholder);
        b.block.setBounds (b.bounds);
        if (b.postfix != nullptr)
            b.block.setPostfix (b.postfix, juce::dontSendNotification);
    }

    mixSum.setSymbol (Tamsel::Diagram::Junction::Symbol::add);
    mixSum.setBounds (620, 10, 40, 40);

    // Two inputs: the wet path enters at Bit and the dry path at Dry, and both meet at mixSum
    // ahead of Gain.
    overview.addDiagramInput (bitBlock);
    overview.addDiagramInput (dryBlock);
    overview.connect (bitBlock, preDelayBlock);
    overview.connect (preDelayBlock, reverbBlock);
    overview.connect (reverbBlock, hpfBlock);
    overview.connect (hpfBlock, lpfBlock);
    overview.connect (lpfBlock, wetBlock);
    overview.connect (wetBlock, mixSum);
    overview.connect (dryBlock, mixSum);
    overview.connect (mixSum, gainBlock, Tamsel::Diagram::Junction::Direction::verticalFirst);
    overview.addDiagramOutput (gainBlock);
    overview.setName ("Overview");

    // The Reverb block is not linked here; applySelectionToDiagrams picks its diagram from the
    // processor's algorithm.
    overview.setSubDiagram (gainBlock, gainDiagram);
    overview.setSubDiagram (preDelayBlock, predelayDiagram);
    overview.setSubDiagram (hpfBlock, hpfDiagram);
    overview.setSubDiagram (lpfBlock, lpfDiagram);

    applySelectionToDiagrams();

    lpfDiagram.setName ("Bi-Quad Low-Pass Filter");
    hpfDiagram.setName ("Bi-Quad High-Pass Filter");
}

// The diagram state that follows the processor's algorithm and variant, as
// the editor opens: no navigation, nothing asked of the engine.
void VelmoraAudioProcessorEditor::applySelectionToDiagrams()
{
    // Read once, so every branch below uses the same variant.
    const int variant = processor.variantIndex;

    // Only Schroeder, FDN and Dattorro write variant labels here. Moorer links its single diagram,
    // and Gardner chooses among three room diagrams instead.
    switch (reverbAlgorithmFor (processor.algorithmIndex))
    {
        case ReverbAlgorithm::schroeder:
            overview.setSubDiagram (reverbBlock, schroederDiagram);
            showSchroederCombsFor (variant);
            break;

        case ReverbAlgorithm::moorer:
            overview.setSubDiagram (reverbBlock, moorerDiagram);
            break;

        case ReverbAlgorithm::fdn:
            overview.setSubDiagram (reverbBlock, fdnDiagram);
            // The gain label gets the compact font, both here and in buttonClicked, before its
            // text is written.
            fdnDiagram.gainLabel.setFont (compactFont());
            writeFdnVariant (variant);
            break;

        case ReverbAlgorithm::dattorro:
            overview.setSubDiagram (reverbBlock, dattorroDiagram);
            writeDampingPairs (variant);
            break;

        case ReverbAlgorithm::gardner:
            overview.setSubDiagram (reverbBlock, gardnerRoomFor (variant));
            break;
    }
}

void VelmoraAudioProcessorEditor::setVariantCaptions (ReverbAlgorithm algorithm)
{
    // The enum's integer value picks the row, so it needs to be 0 to 4.
    const auto& row = variantCaptions[static_cast<int> (algorithm)];
    Tamsel::Button* const buttons[] = { &variantButton1, &variantButton2, &variantButton3 };

    for (int i = 0; i < 3; ++i)
    {
        buttons[i]->setButtonText (row.captions[i]);
        buttons[i]->setFont (Tamsel::Fonts::NowRegular.withHeight (row.fontHeight));
    }
}

// The combs the engine runs: the middle four, six or all eight.
void VelmoraAudioProcessorEditor::showSchroederCombsFor (int variant)
{
    if (! isVariant (variant))
        return;

    // Ex: variant 0 hides combs 1, 2, 7 and 8, leaving 3 to 6; variant 1 also shows 2 and 7, six
    // in all; variant 2 shows all eight. Combs 3 to 6 are never hidden here.
    const bool outerPairShown = variant == 2;
    const bool innerPairShown = variant >= 1;

    schroederDiagram.combLabel1.setVisible (outerPairShown);
    schroederDiagram.combLabel2.setVisible (innerPairShown);
    schroederDiagram.combLabel7.setVisible (innerPairShown);
    schroederDiagram.combLabel8.setVisible (outerPairShown);
}

void VelmoraAudioProcessorEditor::writeFdnVariant (int variant)
{
    if (! isVariant (variant))
        return;

    fdnDiagram.matrixLabel.setText (fdnMatrices[variant], notify);

    // Ex: Stautner (0) at Time 2.0 gives 0.25 × 2 + 0.4 = 0.9, shown as "0.90".
    if (const auto loopGain = EditorFormulas::fdnLoopGain (variant, timeKnob.getValue()))
        fdnDiagram.gainLabel.setText (EditorFormulas::fixed (*loopGain, 2), notify);
}

void VelmoraAudioProcessorEditor::writeDampingPairs (int variant)
{
    if (! isVariant (variant))
        return;

    // All three damping stages show the same pair. Ex: variant 1 (Soft) writes 0.05 back and 0.95
    // in on each.
    for (auto* damping : { &dattorroDiagram.inputDamping, &dattorroDiagram.upperDamping,
                           &dattorroDiagram.lowerDamping })
    {
        damping->feedbackGainLabel.setText (dampingPairs[variant][0], notify);
        damping->inputGainLabel.setText (dampingPairs[variant][1], notify);
    }
}

void VelmoraAudioProcessorEditor::writeReverbTime (juce::NotificationType notification)
{
    // Ex: Gardner (4), small room (0), at Time 1.0 gives 0.51 + 0.45 = 0.96, shown as "0.96". An
    // out-of-range index leaves the block's text as it was.
    if (const auto seconds = EditorFormulas::reverbTimeSeconds (processor.algorithmIndex, processor.variantIndex,
                                                                timeKnob.getValue()))
        reverbBlock.setText (EditorFormulas::fixed (*seconds, 2), notification);
}

Tamsel::Diagram& VelmoraAudioProcessorEditor::gardnerRoomFor (int variant)
{
    // The large room is also the fallback after the switch, for any value that does not return
    // earlier.
    switch (reverbVariantFor<GardnerVariant> (variant))
    {
        case GardnerVariant::smallRoom: return gardnerSmallDiagram;
        case GardnerVariant::mediumRoom: return gardnerMediumDiagram;
        case GardnerVariant::largeRoom: break;
    }

    return gardnerLargeDiagram;
}

// The viewport shows a reverb diagram, or one lies on its trail.
bool VelmoraAudioProcessorEditor::isInsideReverb()
{
    // Stops at the first reverb diagram the viewport reports in its traversal. All three Gardner
    // rooms are checked, whichever one is linked.
    for (auto* reverb : std::initializer_list<Tamsel::Diagram*> { &schroederDiagram, &moorerDiagram, &fdnDiagram,
                                                                  &dattorroDiagram, &gardnerSmallDiagram,
                                                                  &gardnerMediumDiagram, &gardnerLargeDiagram })
        if (viewport.isInTraversal (*reverb))
            return true;

    return false;
}

// Links the "Reverb" block to the diagram and, when the user is inside a
// reverb, shows it with the Overview as the only step back.
void VelmoraAudioProcessorEditor::navigateTo (Tamsel::Diagram& reverb, bool insideReverb)
{
    // The link is always replaced; outside a reverb the viewport is left alone, so only the link
    // changes.
    overview.setSubDiagram (reverbBlock, reverb);

    if (insideReverb)
    {
        viewport.setDiagram (overview);
        viewport.traverseDown (reverb);
    }
}

void VelmoraAudioProcessorEditor::buttonClicked (juce::Button* b)
{
    // Taken before any change, so each navigateTo in this click sees where the user was before the
    // viewport moved.
    const bool insideReverb = isInsideReverb();

    // The variant index is kept, so the new algorithm opens on the same variant number. Ex:
    // Schroeder "Six" (1) followed by the Gardner button gives the medium room.
    const auto chooseAlgorithm = [this] (ReverbAlgorithm algorithm)
    {
        processor.algorithmIndex = static_cast<int> (algorithm);
        setVariantCaptions (algorithm);
    };

    // These are separate ifs, but b can equal at most one of these distinct buttons.
    if (b == &schroederButton)
    {
        chooseAlgorithm (ReverbAlgorithm::schroeder);
        navigateTo (schroederDiagram, insideReverb);
        // Comb visibility follows the stored variant, which an earlier variant click set.
        showSchroederCombsFor (processor.variantIndex);
    }

    if (b == &moorerButton)
    {
        chooseAlgorithm (ReverbAlgorithm::moorer);
        navigateTo (moorerDiagram, insideReverb);
    }

    if (b == &fdnButton)
    {
        chooseAlgorithm (ReverbAlgorithm::fdn);
        navigateTo (fdnDiagram, insideReverb);
        fdnDiagram.gainLabel.setFont (compactFont());
        writeFdnVariant (processor.variantIndex);
    }

    if (b == &dattorroButton)
    {
        chooseAlgorithm (ReverbAlgorithm::dattorro);
        navigateTo (dattorroDiagram, insideReverb);
        writeDampingPairs (processor.variantIndex);
    }

    if (b == &gardnerButton)
    {
        chooseAlgorithm (ReverbAlgorithm::gardner);
        // Both rooms' fonts are set, whichever room is shown.
        gardnerMediumDiagram.doubleNestedLabel.setFont (compactFont());
        gardnerLargeDiagram.doubleNestedLabel.setFont (compactFont());
        navigateTo (gardnerRoomFor (processor.variantIndex), insideReverb);
    }

    Tamsel::Button* const variantButtons[] = { &variantButton1, &variantButton2, &variantButton3 };

    for (int variant = 0; variant < 3; ++variant)
    {
        if (b != variantButtons[variant])
            continue;

        // Stored before any label is written, so writeReverbTime below reads the new variant.
        processor.variantIndex = variant;
        const int algorithm = processor.algorithmIndex;

        if (algorithm == static_cast<int> (ReverbAlgorithm::schroeder))
            showSchroederCombsFor (variant);

        // Runs for any algorithm, so the FDN and plate labels are current when those diagrams are
        // next shown. Schroeder's comb visibility, by contrast, waits for the Schroeder button.
        writeFdnVariant (variant);
        writeDampingPairs (variant);

        // Only Gardner changes diagrams with the variant; the other algorithms keep one diagram
        // each.
        if (algorithm == static_cast<int> (ReverbAlgorithm::gardner))
            navigateTo (gardnerRoomFor (variant), insideReverb);
    }

    // Runs after every click, including one that matched no button, using the processor's current
    // indices.
    writeReverbTime (notify);

    // The engine takes the new selection over between two blocks.
    processor.setDelayTimesAndGainValues();
    // Also runs on every click that reaches this point; the delay buffers are emptied after the
    // new times and gains are set.
    processor.emptyDelayBuffers();
}

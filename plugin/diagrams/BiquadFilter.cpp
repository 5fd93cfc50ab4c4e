/*
 * Lays out the direct-form biquad diagram: five coefficient blocks each feeding a multiplier, four
 * delay boxes whose text is their delay operator, and a single sum. The input enters at b0's
 * multiplier and at both feed-forward delays. The four delayed products are wired by one
 * table-driven loop. The output tap feeds both feedback delays, and the sum is the diagram's
 * output.
 */
#include "BiquadFilter.h"
#include "DiagramBuilding.h"

namespace Tamsel::Diagrams
{
using namespace Building;

namespace
{
// The delay boxes always show their operator: it is their text, not a name.
void placeDelayBox (Tamsel::Label& box, const char* delayOperator, juce::Rectangle<int> bounds)
{
    box.setText (delayOperator, juce::dontSendNotification);
    box.setBounds (bounds);
}
} // namespace

BiquadFilter::BiquadFilter()
{
    placeBlock (b0Label, "b_0", { 85, -48, 55, 32 });
    placeJunction (sumJunction, Symbol::add, { 250, 5, 30, 30 });
    placeJunction (b0Multiply, Symbol::multiply, { 176, 5, 30, 30 });
    placeDelayBox (feedforwardDelay1Label, "z^{-1}", { 0, -115, 64, 40 });
    placeBlock (b1Label, "b_1", { 85, -150, 55, 32 });
    placeJunction (b1Multiply, Symbol::multiply, { 176, -110, 30, 30 });
    placeDelayBox (feedforwardDelay2Label, "z^{-2}", { 0, -200, 64, 40 });
    placeBlock (b2Label, "b_2", { 85, -230, 55, 32 });
    placeJunction (b2Multiply, Symbol::multiply, { 176, -195, 30, 30 });
    placeDelayBox (feedbackDelay1Label, "z^{-1}", { 512, -115, 64, 40 });
    placeBlock (a1Label, "-a_1", { 410, -150, 55, 32 });
    placeJunction (a1Multiply, Symbol::multiply, { 336, -110, 30, 30 });
    placeDelayBox (feedbackDelay2Label, "z^{-2}", { 512, -200, 64, 40 });
    placeBlock (a2Label, "-a_2", { 410, -230, 55, 32 });
    placeJunction (a2Multiply, Symbol::multiply, { 336, -195, 30, 30 });
    placeJunction (outputTap, Symbol::none, { 625, 12, 15, 15 });

    // The input goes to three places, b0's multiplier and each feed-forward delay, so the z^{-2}
    // box takes the input directly instead of chaining off z^{-1}.
    addDiagramInput (b0Multiply);
    addDiagramInput (feedforwardDelay1Label);
    addDiagramInput (feedforwardDelay2Label);

    connect (b0Label, b0Multiply);
    connect (b0Multiply, sumJunction, Direction::verticalFirst);

    // Each row pairs a delay box with its coefficient block and multiplier; the four rows differ
    // only in these members, so one loop wires them all the same way.
    const struct
    {
        Tamsel::Label& delay;
        Tamsel::Label& coefficient;
        Junction& multiply;
    } products[] = { { feedforwardDelay1Label, b1Label, b1Multiply },
                     { feedforwardDelay2Label, b2Label, b2Multiply },
                     { feedbackDelay1Label, a1Label, a1Multiply },
                     { feedbackDelay2Label, a2Label, a2Multiply } };

    for (const auto& product : products)
    {
        connect (product.delay, product.multiply);
        connect (product.coefficient, product.multiply);
        // Every product, feed-forward and feedback alike, ends at the one sum junction.
        connect (product.multiply, sumJunction, Direction::horizontalFirstAlt);
    }

    // Both feedback delays take their signal from the output tap at x 625, each routed vertical
    // first.
    connect (outputTap, feedbackDelay1Label, Direction::verticalFirst);
    connect (outputTap, feedbackDelay2Label, Direction::verticalFirst);
    addDiagramOutput (sumJunction);

    setName ("Bi-Quad Low-Pass Filter");
}

BiquadFilter::~BiquadFilter() = default;
} // namespace Tamsel::Diagrams

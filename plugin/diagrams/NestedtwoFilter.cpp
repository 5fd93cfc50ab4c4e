/*
 * Builds the double-nested all-pass diagram in the same way as the single-nested one, but with two
 * APF blocks in series after the delay: input sum, delay, both all-passes, output sum. The gain
 * branches go to connectAllpassBranches, and each APF block is linked to its own filter diagram.
 */
#include "NestedtwoFilter.h"
#include "DiagramBuilding.h"

namespace Tamsel::Diagrams
{
using namespace Building;

NestedtwoFilter::NestedtwoFilter()
{
    // The main line's three blocks are smaller than elsewhere, so that they
    // fit between the sums.
    placeBlock (allpassLabel1, "APF", { 410, -4, 88, 56 });
    placeBlock (allpassLabel2, "APF", { 520, -4, 88, 56 });
    placeBlock (delayLabel, "Delay", { 300, -4, 88, 56 });
    placeJunction (inputSum, Symbol::add, { 200, 9, 30, 30 });
    placeJunction (outputSum, Symbol::add, { 650, 9, 30, 30 });
    placeBlock (feedbackGainLabel, "Gain", { 130, -100, 64, 48 });
    placeJunction (feedbackMultiply, Symbol::multiply, { 275, -50, 30, 30 });
    // The feedback tap sits at x 630, past the second APF, which ends at 608, so the loop takes
    // its signal after both all-passes.
    placeJunction (feedbackTap, Symbol::none, { 630, 15, 15, 15 });
    placeBlock (feedforwardGainLabel, "Gain", { 640, 100, 64, 48 });
    placeJunction (feedforwardMultiply, Symbol::multiply, { 550, 70, 30, 30 });
    placeJunction (feedforwardTap, Symbol::none, { 250, 15, 15, 15 });

    addDiagramInput (inputSum);
    connect (inputSum, delayLabel, Direction::verticalFirst);
    connect (delayLabel, allpassLabel1);
    connect (allpassLabel1, allpassLabel2);
    connect (allpassLabel2, outputSum);
    connectAllpassBranches (*this);
    addDiagramOutput (outputSum);

    setName ("Double-Nested, All-Pass Filter");
    setSubDiagram (allpassLabel1, allpass1);
    setSubDiagram (allpassLabel2, allpass2);
}

NestedtwoFilter::~NestedtwoFilter() = default;
} // namespace Tamsel::Diagrams

/*
 * Builds the nested all-pass diagram: the constructor places each block and junction at fixed
 * coordinates, wires the input sum through the delay and the APF block to the output sum, hands
 * the gain branches to connectAllpassBranches, and links the APF block to the allpass member as
 * its sub-diagram.
 */
#include "NestedallpassFilter.h"
#include "DiagramBuilding.h"

namespace Tamsel::Diagrams
{
using namespace Building;

NestedallpassFilter::NestedallpassFilter()
{
    placeBlock (allpassLabel, "APF", { 445, -8, 96, 64 });
    placeBlock (delayLabel, "Delay", { 315, -8, 96, 64 });
    placeJunction (inputSum, Symbol::add, { 200, 9, 30, 30 });
    placeJunction (outputSum, Symbol::add, { 650, 9, 30, 30 });
    placeBlock (feedbackGainLabel, "Gain", { 130, -100, 64, 48 });
    placeJunction (feedbackMultiply, Symbol::multiply, { 275, -50, 30, 30 });
    // The feedback tap sits at x 575, between the APF block (445 to 541) and the output sum at
    // 650, so the loop picks up the signal after the inner all-pass.
    placeJunction (feedbackTap, Symbol::none, { 575, 15, 15, 15 });
    placeBlock (feedforwardGainLabel, "Gain", { 640, 100, 64, 48 });
    placeJunction (feedforwardMultiply, Symbol::multiply, { 550, 70, 30, 30 });
    placeJunction (feedforwardTap, Symbol::none, { 250, 15, 15, 15 });

    addDiagramInput (inputSum);
    connect (inputSum, delayLabel, Direction::verticalFirst);
    connect (delayLabel, allpassLabel);
    connect (allpassLabel, outputSum);
    connectAllpassBranches (*this);
    addDiagramOutput (outputSum);

    setName ("Nested All-Pass Filter");
    setSubDiagram (allpassLabel, allpass);
}

NestedallpassFilter::~NestedallpassFilter() = default;
} // namespace Tamsel::Diagrams

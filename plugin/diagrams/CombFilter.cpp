/*
 * Lays out the feed-back comb diagram: the input enters the sum, the sum feeds the delay, and the
 * delayed signal reaches the output tap, which is the diagram's output.
 */
#include "CombFilter.h"
#include "DiagramBuilding.h"

namespace Tamsel::Diagrams
{
using namespace Building;

CombFilter::CombFilter()
{
    placeBlock (delayLabel, "Delay", { 400, -7, 96, 64 });
    placeJunction (sumJunction, Symbol::add, { 250, 10, 30, 30 });
    placeJunction (feedbackMultiply, Symbol::multiply, { 300, -64, 30, 30 });
    placeBlock (gainLabel, "Gain", { 350, -128, 64, 48 });
    placeJunction (outputTap, Symbol::none, { 550, 17, 15, 15 });

    addDiagramInput (sumJunction);
    connect (sumJunction, delayLabel, Direction::verticalFirst);
    // The tap's signal passes through the gain block's multiplier back into the sum, which closes
    // the loop.
    connectScaledBranch (*this, outputTap, gainLabel, feedbackMultiply, sumJunction, Direction::horizontalFirstAlt);
    connect (delayLabel, outputTap);
    addDiagramOutput (outputTap);

    setName ("Feed-Back Comb Filter");
    // The delay block opens the moddelay sub-diagram.
    setSubDiagram (delayLabel, moddelay);
}

CombFilter::~CombFilter() = default;
} // namespace Tamsel::Diagrams

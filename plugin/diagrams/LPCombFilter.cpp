/*
 * Lays out and wires the low-pass feedback comb. The input sum feeds the delay block and then the
 * output tap. From there the loop rises into the low-pass sum, passes through the one-sample
 * delay, and is scaled in the feedback multiplier before returning to the input sum. The
 * coefficient branch runs from lowpassTap through lowpassGainLabel into lowpassSum.
 */
#include "LPCombFilter.h"
#include "DiagramBuilding.h"

namespace Tamsel::Diagrams
{
using namespace Building;

LPCombFilter::LPCombFilter()
{
    placeBlock (delayLabel, "Delay", { 400, -17, 96, 64 });
    placeBlock (feedbackGainLabel, "Gain", { 200, -128, 64, 48 });
    placeJunction (inputSum, Symbol::add, { 250, 0, 30, 30 });
    placeJunction (feedbackMultiply, Symbol::multiply, { 300, -64, 30, 30 });
    placeJunction (outputTap, Symbol::none, { 550, 8, 15, 15 });
    placeJunction (lowpassSum, Symbol::add, { 500, -64, 30, 30 });
    placeJunction (lowpassMultiply, Symbol::multiply, { 440, -125, 30, 30 });
    placeBlock (lowpassDelayLabel, "z^{-1}", { 400, -72, 64, 48 });
    placeBlock (lowpassGainLabel, "Gain", { 500, -160, 64, 48 });
    // lowpassTap, x 350 to 365, sits between feedbackMultiply (ending at 330) and the one-sample
    // block (starting at 400), at their shared height. This places it on the wire after the
    // one-sample delay.
    placeJunction (lowpassTap, Symbol::none, { 350, -56, 15, 15 });

    addDiagramInput (inputSum);
    connect (inputSum, delayLabel, Direction::horizontalFirstAlt);
    connect (delayLabel, outputTap);
    connect (outputTap, lowpassSum, Direction::verticalFirst);
    connect (feedbackGainLabel, feedbackMultiply);
    connect (lowpassSum, lowpassDelayLabel, Direction::verticalFirst);
    connect (lowpassDelayLabel, feedbackMultiply);
    connectScaledBranch (*this, lowpassTap, lowpassGainLabel, lowpassMultiply, lowpassSum,
                         Direction::horizontalFirstAlt);
    connect (feedbackMultiply, inputSum, Direction::horizontalFirstAlt);
    addDiagramOutput (outputTap);

    setName ("Low-Pass, Feed-Back Comb Filter");
    setSubDiagram (delayLabel, moddelay);
}

LPCombFilter::~LPCombFilter() = default;
} // namespace Tamsel::Diagrams

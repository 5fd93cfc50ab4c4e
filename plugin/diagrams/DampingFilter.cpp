/*
 * Lays out the one-pole damping diagram: the input passes through its gain multiplier into the
 * sum, and the output tap feeds a one-sample delay. The delayed value, scaled by the feedback
 * gain, returns to the sum, and the sum's result is the diagram's output.
 */
#include "DampingFilter.h"
#include "DiagramBuilding.h"

namespace Tamsel::Diagrams
{
using namespace Building;

DampingFilter::DampingFilter()
{
    // The delay block's text is the z^{-1} operator, and unlike the comb's Delay block it gets no
    // sub-diagram.
    placeBlock (delayLabel, "z^{-1}", { 400, -81, 96, 64 });
    placeJunction (sumJunction, Symbol::add, { 250, 10, 30, 30 });
    placeJunction (feedbackMultiply, Symbol::multiply, { 300, -64, 30, 30 });
    placeBlock (feedbackGainLabel, "Gain", { 200, -128, 64, 48 });
    placeJunction (outputTap, Symbol::none, { 550, 17, 15, 15 });
    placeJunction (inputMultiply, Symbol::multiply, { 180, 10, 30, 30 });
    placeBlock (inputGainLabel, "Gain", { 100, -64, 64, 48 });

    // The input enters at the multiplier and not at the sum, so it is scaled before it is summed.
    addDiagramInput (inputMultiply);
    connect (inputGainLabel, inputMultiply);
    connect (inputMultiply, sumJunction, Direction::verticalFirst);
    connect (outputTap, delayLabel, Direction::verticalFirst);
    connect (delayLabel, feedbackMultiply);
    connect (feedbackGainLabel, feedbackMultiply);
    connect (feedbackMultiply, sumJunction, Direction::horizontalFirstAlt);
    addDiagramOutput (sumJunction);

    // The plate's damping blocks open this under the same heading as the comb.
    setName ("Feed-Back Comb Filter");
}

DampingFilter::~DampingFilter() = default;
} // namespace Tamsel::Diagrams

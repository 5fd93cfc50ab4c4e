/*
 * Lays out the all-pass filter diagram and wires its main path from the input sum through the
 * delay to the output sum, with the delay block opening the moddelay sub-diagram.
 */
#include "AllpassFilter.h"
#include "DiagramBuilding.h"

namespace Tamsel::Diagrams
{
using namespace Building;

AllpassFilter::AllpassFilter()
{
    placeBlock (delayLabel, "Delay", { 325, -8, 96, 64 });
    placeJunction (inputSum, Symbol::add, { 200, 9, 30, 30 });
    placeJunction (outputSum, Symbol::add, { 550, 9, 30, 30 });
    placeBlock (feedbackGainLabel, "Gain", { 130, -100, 64, 48 });
    placeJunction (feedbackMultiply, Symbol::multiply, { 275, -50, 30, 30 });
    // The feedback tap at x 475 sits between the delay, which spans 325 to 421, and the output sum
    // at 550; the feed-forward tap at 250 sits just after the input sum at 200.
    placeJunction (feedbackTap, Symbol::none, { 475, 15, 15, 15 });
    placeBlock (feedforwardGainLabel, "Gain", { 540, 100, 64, 48 });
    placeJunction (feedforwardMultiply, Symbol::multiply, { 450, 70, 30, 30 });
    placeJunction (feedforwardTap, Symbol::none, { 250, 15, 15, 15 });

    addDiagramInput (inputSum);
    connect (inputSum, delayLabel, Direction::verticalFirst);
    connect (delayLabel, outputSum);
    // The two gain branches are wired by a shared helper that is handed the whole diagram.
    connectAllpassBranches (*this);
    addDiagramOutput (outputSum);

    setName ("All-Pass Filter");
    setSubDiagram (delayLabel, moddelay);
}

AllpassFilter::~AllpassFilter() = default;
} // namespace Tamsel::Diagrams

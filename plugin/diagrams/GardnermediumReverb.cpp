/*
 * Lays out Gardner's medium room as an input sum and six blocks in a row at y 0, with tap gains
 * and multipliers above, then wires it. Below the row sit the loop's delay and the filter. The
 * chain is wired explicitly. The shared helpers add the loop return and the three taps. Four
 * blocks are linked to nested diagrams after the wiring.
 */
#include "GardnermediumReverb.h"
#include "GardnerRoomWiring.h"

namespace Tamsel::Diagrams
{
using namespace Building;

GardnermediumReverb::GardnermediumReverb()
{
    placeJunction (inputSum, Symbol::add, { 0, 8, 30, 30 });
    placeBlock (doubleNestedLabel, "2NAPF", { 65, 0, 60, 48 });
    placeBlock (delayLabel1, "Delay", { 165, 0, 60, 48 });
    placeBlock (allpassLabel, "APF", { 250, 0, 60, 48 });
    placeBlock (delayLabel2, "Delay", { 340, 0, 60, 48 });
    placeBlock (delayLabel3, "Delay", { 440, 0, 60, 48 });
    placeBlock (nestedLabel, "NAPF", { 550, 0, 60, 48 });
    // The loop's delay sits below the chain at x 440, right of the filter at 256. The loop
    // therefore reads right to left: loop point, this delay, the filter, the loop gain.
    placeBlock (delayLabel4, "Delay", { 440, 95, 60, 48 });
    placeBlock (lowpassLabel, "LPF", { 256, 95, 60, 48 });
    placeBlock (tapGainLabel2, "Gain", { 335, -48, 50, 30 });
    placeBlock (tapGainLabel3, "Gain", { 550, -48, 50, 30 });
    placeBlock (loopGainLabel, "Gain", { 100, 64, 50, 30 });
    // tap2, x 415 to 427, lies between delayLabel2 (ending at 400) and delayLabel3 (starting at
    // 440), centred at y 24 on the 48-high row.
    placeJunction (tap2, Symbol::none, { 415, 18, 12, 12 });
    placeJunction (loopPoint, Symbol::none, { 637, 64, 0, 0 });
    placeJunction (tapMultiply2, Symbol::multiply, { 405, -48, 30, 30 });
    placeJunction (tapMultiply3, Symbol::multiply, { 620, -48, 30, 30 });
    placeJunction (loopMultiply, Symbol::multiply, { 150, 104, 30, 30 });
    placeJunction (outputSum, Symbol::add, { 660, -96, 30, 30 });
    placeJunction (partialSum, Symbol::add, { 445, -96, 30, 30 });
    placeBlock (tapGainLabel1, "Gain", { 55, -96, 50, 30 });
    placeJunction (tapMultiply1, Symbol::multiply, { 130, -96, 30, 30 });
    // tap1 lies between the double-nested block (ending at 125) and delayLabel1 (starting at 165),
    // so the first tap follows the first block.
    placeJunction (tap1, Symbol::none, { 140, 18, 12, 12 });

    addDiagramInput (inputSum);

    connect (inputSum, doubleNestedLabel, Direction::verticalFirst);
    connect (doubleNestedLabel, delayLabel1);
    connect (delayLabel1, allpassLabel);
    connect (allpassLabel, delayLabel2);
    connect (delayLabel2, delayLabel3);
    connect (delayLabel3, nestedLabel);

    // Only this room's loop has a delay of its own, before the filter.
    connectChainEnd (*this, nestedLabel, tapMultiply3, delayLabel4);
    // connectChainEnd ends its wiring at delayLabel4, so this wire is the filter's only input.
    // Without it, connectLoopReturn would start from an unfed block.
    connect (delayLabel4, lowpassLabel);
    connectLoopReturn (*this);
    connectThreeTaps (*this);

    addDiagramOutput (outputSum);

    setName ("Gardner Medium Reverb");
    setSubDiagram (lowpassLabel, lowpass);
    setSubDiagram (allpassLabel, allpass);
    setSubDiagram (doubleNestedLabel, doubleNested);
    setSubDiagram (nestedLabel, nested);
}

GardnermediumReverb::~GardnermediumReverb() = default;
} // namespace Tamsel::Diagrams

/*
 * Lays out Gardner's large room as an input sum and eight blocks in a row at y 0, with taps above
 * and the loop filter below, then wires it. The chain is wired explicitly. The shared helpers then
 * close the loop from the double-nested all-pass through the filter back to the input sum, and
 * build the three taps. Five blocks are linked to nested diagrams after the wiring.
 */
#include "GardnerlargeReverb.h"
#include "GardnerRoomWiring.h"

namespace Tamsel::Diagrams
{
using namespace Building;

GardnerlargeReverb::GardnerlargeReverb()
{
    placeJunction (inputSum, Symbol::add, { 0, 8, 30, 30 });
    placeBlock (allpassLabel1, "APF", { 45, 0, 60, 48 });
    placeBlock (allpassLabel2, "APF", { 130, 0, 60, 48 });
    placeBlock (delayLabel1, "Delay", { 215, 0, 60, 48 });
    placeBlock (delayLabel2, "Delay", { 310, 0, 60, 48 });
    placeBlock (nestedLabel, "NAPF", { 392, 0, 60, 48 });
    placeBlock (delayLabel3, "Delay", { 474, 0, 60, 48 });
    placeBlock (delayLabel4, "Delay", { 566, 0, 60, 48 });
    placeBlock (doubleNestedLabel, "2NAPF", { 647, 0, 60, 48 });
    placeBlock (lowpassLabel, "LPF", { 256, 95, 60, 48 });
    placeBlock (tapGainLabel2, "Gain", { 460, -48, 50, 30 });
    placeBlock (tapGainLabel3, "Gain", { 650, -48, 50, 30 });
    placeBlock (loopGainLabel, "Gain", { 100, 64, 50, 30 });
    // tap2, x 545 to 557, sits in the gap between delayLabel3 (ending at 534) and delayLabel4
    // (starting at 566), centred at y 24, the middle of the 48-high blocks.
    placeJunction (tap2, Symbol::none, { 545, 18, 12, 12 });
    // loopPoint lies right of the double-nested block's end at 707, at the loop-gain height 64,
    // where the chain end turns down toward the filter.
    placeJunction (loopPoint, Symbol::none, { 735, 64, 0, 0 });
    placeJunction (tapMultiply2, Symbol::multiply, { 535, -48, 30, 30 });
    placeJunction (tapMultiply3, Symbol::multiply, { 720, -48, 30, 30 });
    placeJunction (loopMultiply, Symbol::multiply, { 150, 104, 30, 30 });
    placeJunction (outputSum, Symbol::add, { 721, -96, 30, 30 });
    placeJunction (partialSum, Symbol::add, { 580, -96, 30, 30 });
    placeBlock (tapGainLabel1, "Gain", { 205, -96, 50, 30 });
    placeJunction (tapMultiply1, Symbol::multiply, { 280, -96, 30, 30 });
    // tap1 sits between delayLabel1 (ending at 275) and delayLabel2 (starting at 310), so the
    // first tap is taken after two delays.
    placeJunction (tap1, Symbol::none, { 290, 18, 12, 12 });

    addDiagramInput (inputSum);

    connect (inputSum, allpassLabel1, Direction::verticalFirst);
    connect (allpassLabel1, allpassLabel2);
    connect (allpassLabel2, delayLabel1);
    connect (delayLabel1, delayLabel2);
    connect (delayLabel2, nestedLabel);
    connect (nestedLabel, delayLabel3);
    connect (delayLabel3, delayLabel4);
    connect (delayLabel4, doubleNestedLabel);

    // The third tap has no tap junction: the chain end wires straight into tapMultiply3.
    connectChainEnd (*this, doubleNestedLabel, tapMultiply3, lowpassLabel);
    connectLoopReturn (*this);
    connectThreeTaps (*this);

    addDiagramOutput (outputSum);

    setName ("Gardner Large Reverb");
    setSubDiagram (lowpassLabel, lowpass);
    setSubDiagram (allpassLabel1, allpass1);
    setSubDiagram (allpassLabel2, allpass2);
    setSubDiagram (nestedLabel, nested);
    setSubDiagram (doubleNestedLabel, doubleNested);
}

GardnerlargeReverb::~GardnerlargeReverb() = default;
} // namespace Tamsel::Diagrams

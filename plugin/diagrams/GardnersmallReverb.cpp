/*
 * Lays out and wires Gardner's small room: an input sum, a delay, a double-nested all-pass and a
 * nested all-pass in a row at y 0. Two taps sit above the row and the loop filter below. The
 * shared helpers close the loop back into the input sum. The taps are wired here by hand, since
 * there is no partial sum.
 */
#include "GardnersmallReverb.h"
#include "GardnerRoomWiring.h"

namespace Tamsel::Diagrams
{
using namespace Building;

GardnersmallReverb::GardnersmallReverb()
{
    placeJunction (inputSum, Symbol::add, { 0, 8, 30, 30 });
    placeBlock (delayLabel, "Delay", { 70, 0, 64, 48 });
    placeBlock (doubleNestedLabel, "2NAPF", { 192, 0, 64, 48 });
    placeBlock (nestedLabel, "NAPF", { 320, 0, 64, 48 });
    placeBlock (lowpassLabel, "LPF", { 256, 95, 64, 48 });
    placeBlock (tapGainLabel1, "Gain", { 200, -96, 50, 30 });
    placeBlock (tapGainLabel2, "Gain", { 365, -48, 50, 30 });
    placeBlock (loopGainLabel, "Gain", { 100, 64, 50, 30 });
    // tap1, x 285 to 297, sits between the double-nested block (ending at 256) and the nested
    // block (starting at 320), centred at y 24 on the 48-high row.
    placeJunction (tap1, Symbol::none, { 285, 18, 12, 12 });
    placeJunction (loopPoint, Symbol::none, { 410, 64, 0, 0 });
    placeJunction (tapMultiply1, Symbol::multiply, { 275, -96, 30, 30 });
    placeJunction (tapMultiply2, Symbol::multiply, { 440, -48, 30, 30 });
    placeJunction (loopMultiply, Symbol::multiply, { 150, 104, 30, 30 });
    placeJunction (outputSum, Symbol::add, { 500, -96, 30, 30 });

    addDiagramInput (inputSum);

    connect (inputSum, delayLabel, Direction::verticalFirst);
    connect (delayLabel, doubleNestedLabel);
    connect (doubleNestedLabel, nestedLabel);

    connectChainEnd (*this, nestedLabel, tapMultiply2, lowpassLabel);
    connectLoopReturn (*this);

    // Both taps go straight into outputSum. The first arrives vertical-first from above, and the
    // second arrives from tapMultiply2, which the chain end feeds directly.
    connectScaledBranch (*this, tap1, tapGainLabel1, tapMultiply1, outputSum, Direction::verticalFirst);
    connect (tapGainLabel2, tapMultiply2);
    connect (tapMultiply2, outputSum, Direction::horizontalFirstAlt);

    addDiagramOutput (outputSum);

    setName ("Gardner Small Reverb");
    setSubDiagram (lowpassLabel, lowpass);
    setSubDiagram (doubleNestedLabel, doubleNested);
    setSubDiagram (nestedLabel, nested);
}

GardnersmallReverb::~GardnersmallReverb() = default;
} // namespace Tamsel::Diagrams

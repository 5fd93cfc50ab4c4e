#pragma once

#include "DiagramBuilding.h"

// The wiring that the three Gardner rooms share, by the member names they
// have in common.
namespace Tamsel::Diagrams::Building
{
// The chain's last block feeds the last tap's multiplier and, round the
// loop's corner, the first block of the loop.
template <typename Room>
void connectChainEnd (Room& room, Tamsel::Label& chainEnd, Junction& lastTapMultiply, Tamsel::Label& firstLoopBlock)
{
    room.connect (chainEnd, lastTapMultiply);
    room.connect (chainEnd, room.loopPoint);
    room.connect (room.loopPoint, firstLoopBlock, Direction::verticalFirst);
}

// The loop filter, scaled by the loop gain, back into the input sum.
template <typename Room>
void connectLoopReturn (Room& room)
{
    room.connect (room.lowpassLabel, room.loopMultiply);
    room.connect (room.loopGainLabel, room.loopMultiply);
    room.connect (room.loopMultiply, room.inputSum, Direction::horizontalFirstAlt);
}

// The medium and large rooms' taps: the first two meet in the partial sum,
// which joins the third in the output sum.
template <typename Room>
void connectThreeTaps (Room& room)
{
    connectScaledBranch (room, room.tap2, room.tapGainLabel2, room.tapMultiply2, room.partialSum,
                         Direction::horizontalFirstAlt);
    room.connect (room.tapGainLabel3, room.tapMultiply3);
    room.connect (room.tapMultiply3, room.outputSum, Direction::horizontalFirstAlt);
    room.connect (room.partialSum, room.outputSum, Direction::verticalFirst);
    connectScaledBranch (room, room.tap1, room.tapGainLabel1, room.tapMultiply1, room.partialSum,
                         Direction::verticalFirst);
}
} // namespace Tamsel::Diagrams::Building

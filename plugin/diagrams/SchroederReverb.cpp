/*
 * Builds the Schroeder diagram: eight comb blocks in two staggered columns, each fed straight from
 * the diagram input and summed at combSum, then a row of three all-pass blocks from combSum to the
 * output. Each LinkedBlock entry pairs a label with its filter diagram and two coordinates, so one
 * table drives both placing with placeBlocks and linking with linkBlocks.
 */
#include "SchroederReverb.h"
#include "DiagramBuilding.h"

namespace Tamsel::Diagrams
{
using namespace Building;

SchroederReverb::SchroederReverb()
{
    // Two staggered columns, left first; the tops 35 apart, 40 across the middle.
    const LinkedBlock<CombFilter> combBlocks[] = {
        { combLabel1, comb1, 65, -125 }, { combLabel2, comb2, 150, -90 },
        { combLabel3, comb3, 65, -55 },  { combLabel4, comb4, 150, -20 },
        { combLabel5, comb5, 65, 20 },   { combLabel6, comb6, 150, 55 },
        { combLabel7, comb7, 65, 90 },   { combLabel8, comb8, 150, 125 },
    };

    const LinkedBlock<AllpassFilter> allpassBlocks[] = {
        { allpassLabel1, allpass1, 384, 0 }, { allpassLabel2, allpass2, 512, 0 }, { allpassLabel3, allpass3, 640, 0 },
    };

    placeBlocks (combBlocks, "FBCF", 64, 48);
    placeJunction (combSum, Symbol::add, { 300, 10, 30, 30 });
    placeBlocks (allpassBlocks, "APF", 64, 48);

    for (const auto& block : combBlocks)
        addDiagramInput (block.label);

    for (const auto& block : combBlocks)
        connect (block.label, combSum);

    connectRowToOutput (*this, combSum, allpassBlocks);

    linkBlocks (*this, combBlocks);
    linkBlocks (*this, allpassBlocks);

    setName ("Schroeder Reverb");
}

SchroederReverb::~SchroederReverb() = default;
} // namespace Tamsel::Diagrams

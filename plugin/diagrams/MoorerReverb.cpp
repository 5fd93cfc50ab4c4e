#include "MoorerReverb.h"
#include "DiagramBuilding.h"

namespace Tamsel::Diagrams
{
using namespace Building;

MoorerReverb::MoorerReverb()
{
    // Two staggered columns, right first; the tops 35 apart, 40 across the middle.
    const LinkedBlock<LPCombFilter> combBlocks[] = {
        { combLabel1, comb1, 240, -90 }, { combLabel2, comb2, 155, -55 }, { combLabel3, comb3, 240, -20 },
        { combLabel4, comb4, 155, 20 },  { combLabel5, comb5, 240, 55 },  { combLabel6, comb6, 155, 90 },
    };

    const LinkedBlock<AllpassFilter> allpassBlocks[] = {
        { allpassLabel1, allpass1, 425, 0 }, { allpassLabel2, allpass2, 525, 0 }, { allpassLabel3, allpass3, 625, 0 },
    };

    placeBlock (earlyReflectionsLabel, "ER", { 0, -8, 72, 64 });
    placeBlocks (combBlocks, "LPCF", 64, 48);
    placeJunction (combSum, Symbol::add, { 350, 10, 30, 30 });
    placeBlocks (allpassBlocks, "APF", 64, 48);

    // Everything passes through the combs: the early reflections have no
    // wire of their own to the sum.
    addDiagramInput (earlyReflectionsLabel);

    for (const auto& block : combBlocks)
        connect (earlyReflectionsLabel, block.label);

    for (const auto& block : combBlocks)
        connect (block.label, combSum);

    connectRowToOutput (*this, combSum, allpassBlocks);

    linkBlocks (*this, combBlocks);
    linkBlocks (*this, allpassBlocks);
    setSubDiagram (earlyReflectionsLabel, earlyReflections);

    setName ("Moorer Reverb");
}

MoorerReverb::~MoorerReverb() = default;
} // namespace Tamsel::Diagrams

/*
 * Lays out the four-line feedback delay network as a descending staircase and wires it. Each input
 * sum feeds its delay block, and every delay block feeds the one output sum. Each line's tap feeds
 * the matrix block. The matrix and the loop gain meet in a single multiplier, which is wired back
 * to all four input sums. Each delay block opens its own modulated-delay diagram.
 */
#include "FDNReverb.h"
#include "DiagramBuilding.h"

namespace Tamsel::Diagrams
{
using namespace Building;

FDNReverb::FDNReverb()
{
    // A staircase, each step 36 lower: the input sums step 30 left, the delay
    // blocks 60, the branch points 30. Each branch point sits on the wire from
    // its delay block to the output sum, at the block's centre height.
    const struct
    {
        Junction& inputSum;
        Tamsel::Label& delay;
        Junction& feedbackTap;
        Moddelay& moddelay;
    } lines[] = { { inputSum1, delayLabel1, feedbackTap1, moddelay1 },
                  { inputSum2, delayLabel2, feedbackTap2, moddelay2 },
                  { inputSum3, delayLabel3, feedbackTap3, moddelay3 },
                  { inputSum4, delayLabel4, feedbackTap4, moddelay4 } };

    constexpr int stepDown = 36;
    constexpr int topY = -108;

    for (int i = 0; i < 4; ++i)
        placeJunction (lines[i].inputSum, Symbol::add, { 90 - 30 * i, topY + 10 + stepDown * i, 20, 20 });

    placeJunction (outputSum, Symbol::add, { 500, -62, 20, 20 });
    placeJunction (feedbackMultiply, Symbol::multiply, { 170, 85, 20, 20 });

    for (int i = 0; i < 4; ++i)
        placeBlock (lines[i].delay, "Delay", { 310 - 60 * i, topY + stepDown * i, 64, 40 });

    placeBlock (matrixLabel, "Feed-back\nMatrix", { 210, 43, 130, 105 });
    placeBlock (gainLabel, "Gain", { 100, 108, 50, 32 });

    for (int i = 0; i < 4; ++i)
        placeJunction (lines[i].feedbackTap, Symbol::none, { 450 - 30 * i, topY + 15 + stepDown * i, 10, 10 });

    for (const auto& line : lines)
        addDiagramInput (line.inputSum);

    for (const auto& line : lines)
        connect (line.inputSum, line.delay, Direction::verticalFirst);

    for (const auto& line : lines)
        connect (line.delay, outputSum);

    for (const auto& line : lines)
        connect (line.feedbackTap, matrixLabel, Direction::verticalFirst);

    connect (matrixLabel, feedbackMultiply);
    connect (gainLabel, feedbackMultiply);

    // One multiplier fans out to every input sum, so all four lines share one drawn loop gain.
    for (const auto& line : lines)
        connect (feedbackMultiply, line.inputSum, Direction::horizontalFirstAlt);

    addDiagramOutput (outputSum);

    setName ("Feed-back Delay Network Reverb");

    for (const auto& line : lines)
        setSubDiagram (line.delay, line.moddelay);
}

FDNReverb::~FDNReverb() = default;
} // namespace Tamsel::Diagrams

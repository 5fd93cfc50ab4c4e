/*
 * Lays out and wires the early-reflection network in three rows: eight delay blocks on top, gains
 * and multipliers in the middle, sums at the bottom. Signal runs right along the delay chain. Each
 * delay feeds its multiplier, and each multiplier drops into its own sum. The sums chain left to
 * right to the single output. The first sum is a second diagram input, so the signal also reaches
 * the sum chain without passing through any delay.
 */
#include "EarlyReflections.h"
#include "DiagramBuilding.h"

namespace Tamsel::Diagrams
{
using namespace Building;

namespace
{
constexpr int tapSpacing = 96;

// The sums and multipliers stand 96 apart, except the last pair, which stands
// 104 right of the seventh.
int sumAndMultiplyX (int tap)
{
    // Example: tap 6 gives 70 + 96 × 6 = 646, while tap 7 gives 750 instead of 742.
    return tap == EarlyReflections::numberOfTaps - 1 ? 750 : 70 + tapSpacing * tap;
}
} // namespace

EarlyReflections::EarlyReflections()
{
    const char* gainNames[numberOfTaps] = { "g1", "g2", "g3", "g4", "g5", "g6", "g7", "g8" };

    for (int i = 0; i < numberOfTaps; ++i)
        placeBlock (tapDelayLabels[(size_t) i], "Delay", { tapSpacing * i, -100, 64, 50 });

    for (int i = 0; i < numberOfTaps; ++i)
        placeJunction (tapSums[(size_t) i], Symbol::add, { sumAndMultiplyX (i), 100, 30, 30 });

    for (int i = 0; i < numberOfTaps; ++i)
        placeJunction (tapMultiplies[(size_t) i], Symbol::multiply, { sumAndMultiplyX (i), 5, 30, 30 });

    for (int i = 0; i < numberOfTaps; ++i)
        placeBlock (tapGainLabels[(size_t) i], gainNames[i], { 12 + tapSpacing * i, 5, 40, 30 });

    addDiagramInput (tapDelayLabels.front());

    for (size_t i = 0; i + 1 < numberOfTaps; ++i)
        connect (tapDelayLabels[i], tapDelayLabels[i + 1]);

    // The last delay has no successor in the chain, so it is wired to its multiplier here; the
    // loop further down stops one short so it is not wired twice.
    connect (tapDelayLabels.back(), tapMultiplies.back());

    addDiagramInput (tapSums.front());

    for (size_t i = 0; i + 1 < numberOfTaps; ++i)
        connect (tapSums[i], tapSums[i + 1], Direction::verticalFirst);

    addDiagramOutput (tapSums.back());

    for (size_t i = 0; i + 1 < numberOfTaps; ++i)
        connect (tapDelayLabels[i], tapMultiplies[i]);

    for (size_t i = 0; i < numberOfTaps; ++i)
        connect (tapGainLabels[i], tapMultiplies[i]);

    for (size_t i = 0; i < numberOfTaps; ++i)
        connect (tapMultiplies[i], tapSums[i], Direction::verticalFirst);

    setName ("Early-Reflections Network");
}

EarlyReflections::~EarlyReflections() = default;
} // namespace Tamsel::Diagrams

/*
 * Lays out the Dattorro plate reverb diagram: an input damping block and four all-pass diffusers
 * in a row feed two tank branches, upper and lower, each through its own sum. TankBranch places
 * one branch's five blocks and chains them. Each branch's end is scaled by a decay multiplier and
 * fed to the other branch's sum, and both branch ends are the diagram's outputs. The all-pass and
 * damping blocks open their own sub-diagrams.
 */
#include "DattorroReverb.h"
#include "DiagramBuilding.h"

namespace Tamsel::Diagrams
{
using namespace Building;

namespace
{
// One branch of the tank: all-pass, delay, damping, all-pass, delay.
struct TankBranch
{
    Tamsel::Label& allpass1;
    Tamsel::Label& delay1;
    Tamsel::Label& damping;
    Tamsel::Label& allpass2;
    Tamsel::Label& delay2;
    // This is the vertical position shared by all five blocks of the branch: -100 for the upper
    // branch and 100 for the lower.
    int y;

    void place() const
    {
        // Blocks sit 88 apart starting at x 350, so the fifth starts at 350 + 4 * 88 = 702 and
        // ends at 766, just left of the output taps at 780.
        constexpr int firstX = 350, spacing = 88;
        const char* names[] = { "APF", "Delay", "FBD", "APF", "Delay" };
        Tamsel::Label* blocks[] = { &allpass1, &delay1, &damping, &allpass2, &delay2 };

        for (int i = 0; i < 5; ++i)
            placeBlock (*blocks[i], names[i], { firstX + spacing * i, y, 64, 40 });
    }

    // Chains the five blocks left to right; the constructor wires each branch's entry and exit.
    void connectInRow (Tamsel::Diagram& diagram) const
    {
        diagram.connect (allpass1, delay1);
        diagram.connect (delay1, damping);
        diagram.connect (damping, allpass2);
        diagram.connect (allpass2, delay2);
    }
};
} // namespace

DattorroReverb::DattorroReverb()
{
    // The branches hold references to the member labels, so placing and wiring through them acts
    // on the diagram's own blocks.
    const TankBranch upper { upperAllpassLabel1, upperDelayLabel1, upperDampingLabel,
                             upperAllpassLabel2, upperDelayLabel2, -100 };
    const TankBranch lower { lowerAllpassLabel1, lowerDelayLabel1, lowerDampingLabel,
                             lowerAllpassLabel2, lowerDelayLabel2, 100 };

    placeBlock (inputDampingLabel, "FBD", { 12, 0, 64, 40 });
    placeBlock (diffuserLabel1, "APF", { 97, 0, 64, 40 });
    placeBlock (diffuserLabel2, "APF", { 182, 0, 64, 40 });
    placeBlock (diffuserLabel3, "APF", { 267, 0, 64, 40 });
    placeBlock (diffuserLabel4, "APF", { 352, 0, 64, 40 });
    placeJunction (upperSum, Symbol::add, { 375, -45, 25, 25 });
    placeJunction (lowerSum, Symbol::add, { 375, 60, 25, 25 });
    upper.place();
    lower.place();
    placeJunction (upperOutputTap, Symbol::none, { 780, -85, 10, 10 });
    placeJunction (lowerOutputTap, Symbol::none, { 780, 115, 10, 10 });
    placeJunction (upperDecayMultiply, Symbol::multiply, { 652, -10, 25, 25 });
    placeJunction (lowerDecayMultiply, Symbol::multiply, { 575, 30, 25, 25 });
    // The split and bend points are zero-size junctions that only give the wires corners to route
    // through.
    placeJunction (upperSplitPoint, Symbol::multiply, { 430, -10, 0, 0 });
    placeJunction (lowerSplitPoint, Symbol::multiply, { 430, 30, 0, 0 });
    placeJunction (upperBendPoint, Symbol::multiply, { 330, -65, 0, 0 });
    placeJunction (lowerBendPoint, Symbol::multiply, { 330, 85, 0, 0 });
    placeBlock (decayLabel1, "Decay", { 590, -45, 60, 30 });
    placeBlock (decayLabel2, "Decay", { 500, 28, 60, 30 });

    addDiagramInput (inputDampingLabel);

    connect (inputDampingLabel, diffuserLabel1);
    connect (diffuserLabel1, diffuserLabel2);
    connect (diffuserLabel2, diffuserLabel3);
    connect (diffuserLabel3, diffuserLabel4);

    // The diffused signal splits toward the two tank sums.
    connect (diffuserLabel4, upperSplitPoint);
    connect (diffuserLabel4, lowerSplitPoint);
    connect (upperSplitPoint, upperSum, Direction::verticalFirst);
    connect (lowerSplitPoint, lowerSum, Direction::verticalFirst);

    // Each sum routes out to its bend point at x 330, left of the sum, and from there down or up
    // to its branch's first all-pass.
    connect (upperSum, upperBendPoint, Direction::horizontalFirstAlt);
    connect (upperBendPoint, upperAllpassLabel1, Direction::verticalFirst);
    upper.connectInRow (*this);

    connect (lowerSum, lowerBendPoint, Direction::horizontalFirstAlt);
    connect (lowerBendPoint, lowerAllpassLabel1, Direction::verticalFirst);
    lower.connectInRow (*this);

    // Each branch's end, scaled by its decay, feeds the other branch's sum.
    connect (upperOutputTap, upperDecayMultiply, Direction::verticalFirst);
    connect (upperDecayMultiply, lowerSum, Direction::verticalFirst);
    connect (lowerOutputTap, lowerDecayMultiply, Direction::verticalFirst);
    connect (lowerDecayMultiply, upperSum, Direction::verticalFirst);
    connect (decayLabel1, upperDecayMultiply);
    connect (decayLabel2, lowerDecayMultiply);

    // Each branch's second delay ends at its output tap, which both leaves the diagram and feeds
    // the cross decay multiplier.
    connect (upperDelayLabel2, upperOutputTap);
    connect (lowerDelayLabel2, lowerOutputTap);

    addDiagramOutput (upperOutputTap);
    addDiagramOutput (lowerOutputTap);

    // In this constructor only the all-pass and damping blocks get sub-diagrams; the tank delays
    // and the Decay gains open nothing.
    setSubDiagram (diffuserLabel1, diffuser1);
    setSubDiagram (diffuserLabel2, diffuser2);
    setSubDiagram (diffuserLabel3, diffuser3);
    setSubDiagram (diffuserLabel4, diffuser4);
    setSubDiagram (upperAllpassLabel1, upperAllpass1);
    setSubDiagram (upperAllpassLabel2, upperAllpass2);
    setSubDiagram (lowerAllpassLabel1, lowerAllpass1);
    setSubDiagram (lowerAllpassLabel2, lowerAllpass2);
    setSubDiagram (inputDampingLabel, inputDamping);
    setSubDiagram (upperDampingLabel, upperDamping);
    setSubDiagram (lowerDampingLabel, lowerDamping);

    setName ("Dattorro Plate Reverb");
}

DattorroReverb::~DattorroReverb() = default;
} // namespace Tamsel::Diagrams

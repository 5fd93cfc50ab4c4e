#pragma once

#include "AllpassFilter.h"
#include "DampingFilter.h"

namespace Tamsel::Diagrams
{
// Dattorro's plate: input damping and four diffusing all-passes feed a
// two-branch tank; each branch runs all-pass, delay, damping, all-pass, delay
// to its end, which is an output and, scaled by its decay gain, feeds the other
// branch's sum.
class DattorroReverb : public Tamsel::Diagram
{
public:
    DattorroReverb();
    ~DattorroReverb() override;

    Tamsel::Label inputDampingLabel; // opens inputDamping
    Tamsel::Label diffuserLabel1, diffuserLabel2, diffuserLabel3, diffuserLabel4; // open the diffusers
    Tamsel::Label upperAllpassLabel1, upperDelayLabel1, upperDampingLabel, upperAllpassLabel2, upperDelayLabel2;
    Tamsel::Label lowerAllpassLabel1, lowerDelayLabel1, lowerDampingLabel, lowerAllpassLabel2, lowerDelayLabel2;
    Tamsel::Diagram::Junction upperSum, lowerSum;
    Tamsel::Diagram::Junction upperDecayMultiply, lowerDecayMultiply;
    Tamsel::Diagram::Junction upperOutputTap, lowerOutputTap;
    Tamsel::Diagram::Junction upperSplitPoint, lowerSplitPoint; // zero-sized corners of the wires
    Tamsel::Diagram::Junction upperBendPoint, lowerBendPoint;   // zero-sized corners of the wires
    Tamsel::Label decayLabel1, decayLabel2;
    AllpassFilter diffuser1, diffuser2, diffuser3, diffuser4;
    AllpassFilter upperAllpass1, upperAllpass2, lowerAllpass1, lowerAllpass2;
    DampingFilter inputDamping, upperDamping, lowerDamping;
};
} // namespace Tamsel::Diagrams

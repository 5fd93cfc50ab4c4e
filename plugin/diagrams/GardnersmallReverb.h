#pragma once

#include "BiquadFilter.h"
#include "NestedallpassFilter.h"
#include "NestedtwoFilter.h"

namespace Tamsel::Diagrams
{
// Gardner's small room: delay, double-nested all-pass, nested all-pass; two
// taps summed into the output; the chain's end loops back through the
// low-pass filter and the loop gain into the input sum.
class GardnersmallReverb : public Tamsel::Diagram
{
public:
    GardnersmallReverb();
    ~GardnersmallReverb() override;

    Tamsel::Label delayLabel;
    Tamsel::Label doubleNestedLabel; // opens doubleNested
    Tamsel::Label nestedLabel;       // opens nested
    Tamsel::Label lowpassLabel;      // opens lowpass
    Tamsel::Label tapGainLabel1, tapGainLabel2;
    Tamsel::Label loopGainLabel;
    Tamsel::Diagram::Junction inputSum, outputSum;
    Tamsel::Diagram::Junction tapMultiply1, tapMultiply2;
    Tamsel::Diagram::Junction loopMultiply;
    Tamsel::Diagram::Junction tap1;      // a branch point on the main chain
    Tamsel::Diagram::Junction loopPoint; // a zero-sized corner of the loop
    BiquadFilter lowpass;
    NestedtwoFilter doubleNested;
    NestedallpassFilter nested;
};
} // namespace Tamsel::Diagrams

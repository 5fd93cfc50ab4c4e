#pragma once

#include "AllpassFilter.h"
#include "BiquadFilter.h"
#include "NestedallpassFilter.h"
#include "NestedtwoFilter.h"

namespace Tamsel::Diagrams
{
// Gardner's medium room: double-nested all-pass, delay, all-pass, delay,
// delay, nested all-pass; three taps, the first two summed apart before the
// output; the loop runs through a delay of its own before the low-pass filter.
class GardnermediumReverb : public Tamsel::Diagram
{
public:
    GardnermediumReverb();
    ~GardnermediumReverb() override;

    Tamsel::Label doubleNestedLabel; // opens doubleNested
    Tamsel::Label nestedLabel;       // opens nested
    Tamsel::Label allpassLabel;      // opens allpass
    Tamsel::Label lowpassLabel;      // opens lowpass
    Tamsel::Label delayLabel1, delayLabel2, delayLabel3;
    Tamsel::Label delayLabel4; // the loop's own delay
    Tamsel::Label tapGainLabel1, tapGainLabel2, tapGainLabel3;
    Tamsel::Label loopGainLabel;
    Tamsel::Diagram::Junction inputSum, outputSum, partialSum;
    Tamsel::Diagram::Junction tapMultiply1, tapMultiply2, tapMultiply3;
    Tamsel::Diagram::Junction loopMultiply;
    Tamsel::Diagram::Junction tap1, tap2; // branch points on the main chain
    Tamsel::Diagram::Junction loopPoint;  // a zero-sized corner of the loop
    BiquadFilter lowpass;
    AllpassFilter allpass;
    NestedtwoFilter doubleNested;
    NestedallpassFilter nested;
};
} // namespace Tamsel::Diagrams

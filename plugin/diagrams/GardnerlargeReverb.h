#pragma once

#include "AllpassFilter.h"
#include "BiquadFilter.h"
#include "NestedallpassFilter.h"
#include "NestedtwoFilter.h"

namespace Tamsel::Diagrams
{
// Gardner's large room: all-pass, all-pass, delay, delay, nested all-pass,
// delay, delay, double-nested all-pass; three taps, the first two summed apart
// before the output; the chain's end loops back through the low-pass filter.
class GardnerlargeReverb : public Tamsel::Diagram
{
public:
    GardnerlargeReverb();
    ~GardnerlargeReverb() override;

    Tamsel::Label allpassLabel1, allpassLabel2; // open allpass1 and allpass2
    Tamsel::Label nestedLabel;                  // opens nested
    Tamsel::Label doubleNestedLabel;            // opens doubleNested
    Tamsel::Label lowpassLabel;                 // opens lowpass
    Tamsel::Label delayLabel1, delayLabel2, delayLabel3, delayLabel4;
    Tamsel::Label tapGainLabel1, tapGainLabel2, tapGainLabel3;
    Tamsel::Label loopGainLabel;
    Tamsel::Diagram::Junction inputSum, outputSum, partialSum;
    Tamsel::Diagram::Junction tapMultiply1, tapMultiply2, tapMultiply3;
    Tamsel::Diagram::Junction loopMultiply;
    Tamsel::Diagram::Junction tap1, tap2; // branch points on the main chain
    Tamsel::Diagram::Junction loopPoint;  // a zero-sized corner of the loop
    BiquadFilter lowpass;
    AllpassFilter allpass1, allpass2;
    NestedallpassFilter nested;
    NestedtwoFilter doubleNested;
};
} // namespace Tamsel::Diagrams

#pragma once

#include "Moddelay.h"

namespace Tamsel::Diagrams
{
// The feedback delay network: four delay lines summed for the output and fed
// back, through the feedback matrix and the loop gain, into the four input
// sums.
class FDNReverb : public Tamsel::Diagram
{
public:
    FDNReverb();
    ~FDNReverb() override;

    Tamsel::Diagram::Junction inputSum1, inputSum2, inputSum3, inputSum4;
    Tamsel::Diagram::Junction feedbackMultiply;
    Tamsel::Label delayLabel1, delayLabel2, delayLabel3, delayLabel4; // each opens the moddelay of its number
    Tamsel::Diagram::Junction feedbackTap1, feedbackTap2, feedbackTap3, feedbackTap4;
    Tamsel::Diagram::Junction outputSum;
    Tamsel::Label matrixLabel;
    Tamsel::Label gainLabel; // the loop gain
    Moddelay moddelay1, moddelay2, moddelay3, moddelay4;
};
} // namespace Tamsel::Diagrams

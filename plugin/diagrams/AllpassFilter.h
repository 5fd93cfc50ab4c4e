#pragma once

#include "Moddelay.h"

namespace Tamsel::Diagrams
{
// An all-pass filter: the input sum feeds the delay; the delayed signal goes
// to the output sum and, scaled by the feedback gain, back to the input sum;
// the input sum's result, scaled by the feed-forward gain, also reaches the
// output sum.
class AllpassFilter : public Tamsel::Diagram
{
public:
    AllpassFilter();
    ~AllpassFilter() override;

    Tamsel::Label delayLabel; // opens moddelay
    Tamsel::Diagram::Junction inputSum;
    Tamsel::Diagram::Junction outputSum;
    Tamsel::Label feedbackGainLabel;
    Tamsel::Diagram::Junction feedbackMultiply;
    Tamsel::Diagram::Junction feedbackTap;
    Tamsel::Label feedforwardGainLabel;
    Tamsel::Diagram::Junction feedforwardMultiply;
    Tamsel::Diagram::Junction feedforwardTap;
    Moddelay moddelay;
};
} // namespace Tamsel::Diagrams

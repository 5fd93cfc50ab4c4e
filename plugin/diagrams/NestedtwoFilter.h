#pragma once

#include "AllpassFilter.h"

namespace Tamsel::Diagrams
{
// An all-pass filter with two further all-passes in series inside its loop,
// after the delay.
class NestedtwoFilter : public Tamsel::Diagram
{
public:
    NestedtwoFilter();
    ~NestedtwoFilter() override;

    Tamsel::Label delayLabel; // opens nothing: the modulated delays lie inside the all-passes
    Tamsel::Diagram::Junction inputSum;
    Tamsel::Diagram::Junction outputSum;
    Tamsel::Label feedbackGainLabel;
    Tamsel::Diagram::Junction feedbackMultiply;
    Tamsel::Diagram::Junction feedbackTap;
    Tamsel::Label feedforwardGainLabel;
    Tamsel::Diagram::Junction feedforwardMultiply;
    Tamsel::Diagram::Junction feedforwardTap;
    Tamsel::Label allpassLabel1; // opens allpass1
    Tamsel::Label allpassLabel2; // opens allpass2
    AllpassFilter allpass1;
    AllpassFilter allpass2;
};
} // namespace Tamsel::Diagrams

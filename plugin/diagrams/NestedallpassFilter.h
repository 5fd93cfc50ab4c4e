#pragma once

#include "AllpassFilter.h"

namespace Tamsel::Diagrams
{
// An all-pass filter with a further all-pass inside its loop, after the delay.
class NestedallpassFilter : public Tamsel::Diagram
{
public:
    NestedallpassFilter();
    ~NestedallpassFilter() override;

    Tamsel::Label delayLabel; // opens nothing: the modulated delay lies inside allpass
    Tamsel::Diagram::Junction inputSum;
    Tamsel::Diagram::Junction outputSum;
    Tamsel::Label feedbackGainLabel;
    Tamsel::Diagram::Junction feedbackMultiply;
    Tamsel::Diagram::Junction feedbackTap;
    Tamsel::Label feedforwardGainLabel;
    Tamsel::Diagram::Junction feedforwardMultiply;
    Tamsel::Diagram::Junction feedforwardTap;
    Tamsel::Label allpassLabel; // opens allpass
    AllpassFilter allpass;
};
} // namespace Tamsel::Diagrams

#pragma once

#include "Moddelay.h"

namespace Tamsel::Diagrams
{
// A feedback comb whose loop runs through a one-pole low-pass filter with its
// own sum, one-sample delay and coefficient.
class LPCombFilter : public Tamsel::Diagram
{
public:
    LPCombFilter();
    ~LPCombFilter() override;

    Tamsel::Label delayLabel; // opens moddelay
    Tamsel::Label feedbackGainLabel;
    Tamsel::Diagram::Junction inputSum;
    Tamsel::Diagram::Junction feedbackMultiply;
    Tamsel::Diagram::Junction outputTap;
    Tamsel::Diagram::Junction lowpassSum;
    Tamsel::Diagram::Junction lowpassMultiply;
    Tamsel::Label lowpassDelayLabel;
    Tamsel::Label lowpassGainLabel;
    Tamsel::Diagram::Junction lowpassTap; // on the loop, where the coefficient branch starts
    Moddelay moddelay;
};
} // namespace Tamsel::Diagrams

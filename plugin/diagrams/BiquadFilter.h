#pragma once

#include <tamsel_gui/tamsel_gui.h>

namespace Tamsel::Diagrams
{
// A direct-form biquad: the input and its two delayed copies scaled by b0, b1,
// b2, the two delayed outputs scaled by -a1 and -a2, all five summed.
class BiquadFilter : public Tamsel::Diagram
{
public:
    BiquadFilter();
    ~BiquadFilter() override;

    Tamsel::Label b0Label;
    Tamsel::Diagram::Junction sumJunction;
    Tamsel::Diagram::Junction b0Multiply;
    Tamsel::Label feedforwardDelay1Label;
    Tamsel::Label b1Label;
    Tamsel::Diagram::Junction b1Multiply;
    Tamsel::Label feedforwardDelay2Label;
    Tamsel::Label b2Label;
    Tamsel::Diagram::Junction b2Multiply;
    Tamsel::Label feedbackDelay1Label;
    Tamsel::Label a1Label;
    Tamsel::Diagram::Junction a1Multiply;
    Tamsel::Label feedbackDelay2Label;
    Tamsel::Label a2Label;
    Tamsel::Diagram::Junction a2Multiply;
    Tamsel::Diagram::Junction outputTap;
};
} // namespace Tamsel::Diagrams

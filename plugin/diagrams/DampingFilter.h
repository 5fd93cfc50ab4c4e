#pragma once

#include <tamsel_gui/tamsel_gui.h>

namespace Tamsel::Diagrams
{
// A one-pole damping filter: the scaled input is summed with the scaled,
// one-sample-delayed output and leaves from the sum.
class DampingFilter : public Tamsel::Diagram
{
public:
    DampingFilter();
    ~DampingFilter() override;

    Tamsel::Label delayLabel; // a fixed one-sample delay; opens nothing
    Tamsel::Diagram::Junction sumJunction;
    Tamsel::Diagram::Junction feedbackMultiply;
    Tamsel::Label feedbackGainLabel;
    Tamsel::Diagram::Junction outputTap;
    Tamsel::Diagram::Junction inputMultiply;
    Tamsel::Label inputGainLabel;
};
} // namespace Tamsel::Diagrams

#pragma once

#include "Moddelay.h"

namespace Tamsel::Diagrams
{
// A feedback comb: the input and the scaled delayed signal are summed and
// delayed; the delayed signal is the output.
class CombFilter : public Tamsel::Diagram
{
public:
    CombFilter();
    ~CombFilter() override;

    Tamsel::Label delayLabel; // opens moddelay
    Tamsel::Diagram::Junction sumJunction;
    Tamsel::Diagram::Junction feedbackMultiply;
    Tamsel::Label gainLabel;
    Tamsel::Diagram::Junction outputTap;
    Moddelay moddelay;
};
} // namespace Tamsel::Diagrams

#pragma once

#include <tamsel_gui/tamsel_gui.h>

namespace Tamsel::Diagrams
{
// The pre-delay: a delay block whose length follows the pre-delay time.
class Predelay : public Tamsel::Diagram
{
public:
    Predelay();
    ~Predelay() override;

    Tamsel::Label millisecondsLabel;
    Tamsel::Label samplesLabel;            // the delay block, input and output
    Tamsel::Diagram::Junction controlPoint; // where the control wire meets the delay block
};
} // namespace Tamsel::Diagrams

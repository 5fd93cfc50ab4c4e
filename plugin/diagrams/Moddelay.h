#pragma once

#include <tamsel_gui/tamsel_gui.h>

namespace Tamsel::Diagrams
{
// A delay line whose length a low-frequency oscillator modulates.
class Moddelay : public Tamsel::Diagram
{
public:
    Moddelay();
    ~Moddelay() override;

    Tamsel::Label lfoLabel;
    Tamsel::Label delayLabel;               // the delay block, input and output
    Tamsel::Diagram::Junction controlPoint; // where the LFO wire meets the delay block
};
} // namespace Tamsel::Diagrams

#pragma once

#include <tamsel_gui/tamsel_gui.h>

namespace Tamsel::Diagrams
{
// The output gain stage: the gain in decibels becomes a linear factor that
// multiplies the signal.
class Gain : public Tamsel::Diagram
{
public:
    Gain();
    ~Gain() override;

    Tamsel::Label decibelLabel;
    Tamsel::Label linearGainLabel;
    Tamsel::Diagram::Junction multiplyJunction; // both the input and the output
};
} // namespace Tamsel::Diagrams

#pragma once

#include <tamsel_gui/tamsel_gui.h>

#include <array>

namespace Tamsel::Diagrams
{
// The early-reflection network: a chain of eight delays; after each one the
// signal is scaled by its tap gain and added into a chain of sums that starts
// with the undelayed input.
class EarlyReflections : public Tamsel::Diagram
{
public:
    static constexpr int numberOfTaps = 8;

    EarlyReflections();
    ~EarlyReflections() override;

    std::array<Tamsel::Label, numberOfTaps> tapDelayLabels;
    std::array<Tamsel::Label, numberOfTaps> tapGainLabels;
    std::array<Tamsel::Diagram::Junction, numberOfTaps> tapSums;
    std::array<Tamsel::Diagram::Junction, numberOfTaps> tapMultiplies;
};
} // namespace Tamsel::Diagrams

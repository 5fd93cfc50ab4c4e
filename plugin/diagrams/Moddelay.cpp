/*
 * Builds the modulated delay from the shared controlled-delay shape, with the LFO as control
 * block.
 */
#include "Moddelay.h"
#include "DiagramBuilding.h"

namespace Tamsel::Diagrams
{
using namespace Building;

Moddelay::Moddelay()
{
    setName ("Modulated Delay");
    buildControlledDelay (*this, lfoLabel, "LFO", delayLabel, "z^{-0}", controlPoint);
}

Moddelay::~Moddelay() = default;
} // namespace Tamsel::Diagrams

/*
 * Names the pre-delay diagram and builds it in one buildControlledDelay call, given both labels,
 * their captions and the control junction.
 */
#include "Predelay.h"
#include "DiagramBuilding.h"

namespace Tamsel::Diagrams
{
using namespace Building;

Predelay::Predelay()
{
    setName ("Pre-delay");
    buildControlledDelay (*this, millisecondsLabel, "Milliseconds", samplesLabel, "Samples of\nDelay", controlPoint);
}

Predelay::~Predelay() = default;
} // namespace Tamsel::Diagrams

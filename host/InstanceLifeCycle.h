#pragma once

#include "HostEffectDescriptor.h"

#include <ostream>

// Runs one instance of each of the effect's processing components through
// its whole life, as this host does, and writes what happened: creation and
// initialisation, its parameters, a second of audio after an impulse, the
// master bypass, each chunk saved, restored and compared, and its release.
// False when a step failed.
bool RunInstanceLifeCycles (std::ostream& out, const HostEffectDescriptor& effect);

#pragma once

#include "AAX_Types.h"

// The procedures Velmora's description hands the host.

// Renders one block for each instance context in `contexts`.
void VelmoraProcess (void* const* contexts, uint32_t count);

// Factories of the effect-parameters and GUI objects: the new object's
// unknown with one reference, which the caller owns, or null when there is no
// such object to give.
IACFUnknown* VelmoraCreateEffectParameters();
IACFUnknown* VelmoraCreateEffectGUI();

#pragma once

#include "AAX_Types.h"

// The procedures Velmora's description hands the host.

// Renders one block for each instance context in `contexts`.
void VelmoraProcess (void* const* contexts, uint32_t count);

// Factories of the effect-parameters and GUI objects. They answer null while
// the plug-in has no such objects to give.
IACFUnknown* VelmoraCreateEffectParameters();
IACFUnknown* VelmoraCreateEffectGUI();

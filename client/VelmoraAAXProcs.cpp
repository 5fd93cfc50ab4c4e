#include "VelmoraAAXProcs.h"

void VelmoraProcess (void* const*, uint32_t)
{
    // No instance can be created yet, so no context ever holds one: the
    // host's buffers are left as they are.
}

IACFUnknown* VelmoraCreateEffectParameters()
{
    return nullptr;
}

IACFUnknown* VelmoraCreateEffectGUI()
{
    return nullptr;
}

#pragma once

#include "ACFUID.h"
#include "HostEffectDescriptor.h"

#include <string>

// Makes a plug-in object as the host does: through the effect's factory
// procedure of `procID`, queried for `iid`. Returns the interface, holding
// the one reference the caller takes over. Throws std::runtime_error, naming
// the object as `kind`, when the effect has no such factory, the factory
// makes no object or the object lacks the interface.
void* CreatePluginObject (const HostEffectDescriptor& effect, const std::string& procID, const _acfUID& iid,
                          const std::string& kind);

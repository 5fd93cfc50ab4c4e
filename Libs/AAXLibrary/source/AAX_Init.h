#pragma once

#include "AAX_ICollection.h"
#include "AAX_Result.h"
#include "IACFComponentDefinition.h"
#include "IACFPluginDefinition.h"

// What the module's seven exported entry points do; each export forwards to
// the function of the same name with the prefix AAX.

AAX_Result AAXRegisterPlugin (IACFUnknown* hostUnknown, IACFPluginDefinition** definition);
AAX_Result AAXRegisterComponent (IACFUnknown* hostUnknown, uint32_t componentIndex,
                                 IACFComponentDefinition** definition);
AAX_Result AAXGetClassFactory (IACFUnknown* hostUnknown, const _acfUID& classID, const _acfUID& iid, void** factory);
AAX_Result AAXCanUnloadNow (IACFUnknown* hostUnknown);
AAX_Result AAXStartup (IACFUnknown* hostUnknown);
AAX_Result AAXShutdown (IACFUnknown* hostUnknown);
AAX_Result AAXGetSDKVersion (uint64_t* version);

// The version of the interfaces this layer implements.
inline constexpr uint64_t AAX_SDKVersion = 0x0000020200A32D42ull;

// Supplied by the plug-in framework: describes the plug-in's effects into
// the collection and answers 0 on success.
AAX_Result GetEffectDescriptions (AAX_ICollection* collection);

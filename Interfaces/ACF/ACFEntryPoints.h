#pragma once

#include "IACFComponentDefinition.h"
#include "IACFPluginDefinition.h"

#include <cstdint>

// The seven functions a plug-in module exports, by these names and with C
// linkage. Each answers a result code; an exception inside one is answered
// with resultUnexpectedException.
extern "C"
{
    using ACFRegisterPluginFunction = int32_t (*) (IACFUnknown* hostUnknown, IACFPluginDefinition** definition);
    using ACFRegisterComponentFunction = int32_t (*) (IACFUnknown* hostUnknown, uint32_t componentIndex,
                                                      IACFComponentDefinition** definition);
    using ACFGetClassFactoryFunction = int32_t (*) (IACFUnknown* hostUnknown, const _acfUID& classID,
                                                    const _acfUID& iid, void** factory);
    using ACFCanUnloadNowFunction = int32_t (*) (IACFUnknown* hostUnknown);
    using ACFStartupFunction = int32_t (*) (IACFUnknown* hostUnknown);
    using ACFShutdownFunction = int32_t (*) (IACFUnknown* hostUnknown);
    using ACFGetSDKVersionFunction = int32_t (*) (uint64_t* version);
}

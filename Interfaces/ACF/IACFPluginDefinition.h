#pragma once

#include "IACFUnknown.h"

// What the host's collection answers once the description is complete; the
// plug-in only queries it and hands it back to the host.
class IACFPluginDefinition : public IACFUnknown
{
protected:
    ~IACFPluginDefinition() = default;
};

inline constexpr _acfUID IID_IACFPluginDefinition { 0x00EEF015, 0x7FD0, 0x11D6, { 0x84, 0x85, 0x00, 0x30, 0x65, 0x42, 0xA0, 0x24 } };

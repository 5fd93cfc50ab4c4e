#pragma once

#include "IACFUnknown.h"

// A separately registered component. This plug-in registers none, so the
// interface is only named as the out-type of the registration entry point.
class IACFComponentDefinition : public IACFUnknown
{
protected:
    ~IACFComponentDefinition() = default;
};

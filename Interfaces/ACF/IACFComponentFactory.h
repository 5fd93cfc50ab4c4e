#pragma once

#include "IACFUnknown.h"

// The host's factory of the objects it lends the plug-in: host services and
// the description objects.
class IACFComponentFactory : public IACFUnknown
{
public:
    // Creates the component `componentID` and answers its interface `iid` in
    // *out (with a reference). `outer` is always null here.
    virtual int32_t CreateComponent (const _acfUID& componentID, IACFUnknown* outer,
                                     const _acfUID& iid, void** out) = 0;

protected:
    ~IACFComponentFactory() = default;
};

inline constexpr _acfUID IID_IACFComponentFactory { 0x382B6A96, 0x7FD0, 0x11D6, { 0xBC, 0xFE, 0x00, 0x30, 0x65, 0x42, 0xA0, 0x24 } };

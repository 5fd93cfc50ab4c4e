#pragma once

#include "ACFUID.h"

#include <cstdint>

// The root of every interface that crosses the host boundary. A successful
// QueryInterface answers 0 and hands out a reference; AddRef and Release
// return the new reference count.
class IACFUnknown
{
public:
    virtual int32_t QueryInterface (const _acfUID& iid, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    // Objects are deleted by their last Release, never through an interface.
    ~IACFUnknown() = default;
};

inline constexpr _acfUID IID_IACFUnknown { 0x00000000, 0x0000, 0x0000, { 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46 } };

#pragma once

#include "AAX_IACFEffectParameters.h"
#include "CACFUnknown.h"

// The effect-parameters interface as the plug-in implements it: the host's
// interface on a reference-counted object.
class AAX_IEffectParameters : public AAX_IACFEffectParameters_V3, public CACFUnknown
{
public:
    int32_t QueryInterface (const _acfUID& iid, void** out) override { return GetOuterUnknown()->QueryInterface (iid, out); }
    uint32_t AddRef() override { return GetOuterUnknown()->AddRef(); }
    uint32_t Release() override { return GetOuterUnknown()->Release(); }
};

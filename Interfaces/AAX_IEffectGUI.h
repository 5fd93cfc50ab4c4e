#pragma once

#include "AAX_IACFEffectGUI.h"
#include "CACFUnknown.h"

// The effect-GUI interface as the plug-in implements it: the host's
// interface on a reference-counted object.
class AAX_IEffectGUI : public AAX_IACFEffectGUI, public CACFUnknown
{
public:
    int32_t QueryInterface (const _acfUID& iid, void** out) override { return GetOuterUnknown()->QueryInterface (iid, out); }
    uint32_t AddRef() override { return GetOuterUnknown()->AddRef(); }
    uint32_t Release() override { return GetOuterUnknown()->Release(); }
};

#include "VelmoraAAXProcs.h"

#include "VelmoraEffectGUI.h"
#include "VelmoraEffectParameters.h"
#include "VelmoraProcessContext.h"

void VelmoraProcess (void* const* contexts, uint32_t count)
{
    if (contexts == nullptr)
        return;

    for (uint32_t i = 0; i < count; ++i)
    {
        const auto* context = static_cast<const VelmoraProcessContext*> (contexts[i]);

        // A context whose private data was never reset belongs to no instance.
        if (context != nullptr && context->instance != nullptr && *context->instance != nullptr)
            (*context->instance)->Process (*context);
    }
}

namespace
{
// A new object's unknown, holding the reference the host takes over; null
// when the object cannot be made.
template <class Object>
IACFUnknown* CreateObject()
{
    try
    {
        auto* object = new Object();
        void* unknown = nullptr;
        object->InternalQueryInterface (IID_IACFUnknown, &unknown);
        return static_cast<IACFUnknown*> (unknown);
    }
    catch (...)
    {
        return nullptr;
    }
}
} // namespace

IACFUnknown* VelmoraCreateEffectParameters()
{
    return CreateObject<VelmoraEffectParameters>();
}

IACFUnknown* VelmoraCreateEffectGUI()
{
    return CreateObject<VelmoraEffectGUI>();
}

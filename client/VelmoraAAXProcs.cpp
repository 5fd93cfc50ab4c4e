/*
 * Holds the procedures the host calls. Rendering forwards each context to the instance it names,
 * and the parameters factory creates the object and returns its unknown.
 */
#include "VelmoraAAXProcs.h"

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

IACFUnknown* VelmoraCreateEffectParameters()
{
    try
    {
        auto* instance = new VelmoraEffectParameters();
        void* unknown = nullptr;
        // This query's AddRef gives the returned unknown the reference that the caller owns.
        instance->InternalQueryInterface (IID_IACFUnknown, &unknown);
        return static_cast<IACFUnknown*> (unknown);
    }
    catch (...)
    {
        // This also catches a failed allocation, which is answered as null.
        return nullptr;
    }
}

IACFUnknown* VelmoraCreateEffectGUI()
{
    return nullptr;
}

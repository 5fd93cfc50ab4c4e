/*
 * Implements the module entry points the host calls. Registration builds the plug-in's description
 * in a collection on the stack through GetEffectDescriptions, then answers the plug-in definition
 * queried from the host's collection. Startup sets the host services and shutdown clears them.
 * Component registration and class factories are not offered, and unloading is allowed only when
 * no counted objects remain.
 */
#include "AAX_Init.h"

#include "AAX_CHostServices.h"
#include "AAX_VCollection.h"
#include "CACFUnknown.h"

AAX_Result AAXRegisterPlugin (IACFUnknown* hostUnknown, IACFPluginDefinition** definition)
{
    if (definition == nullptr)
        return resultBadArgument;

    *definition = nullptr;

    // On the stack, so that it goes on every path, also when an exception passes.
    AAX_VCollection collection (hostUnknown);

    // A nonzero answer from the framework ends registration with that same result, and the
    // caller's pointer stays null.
    if (const auto result = GetEffectDescriptions (&collection); result != resultSuccess)
        return result;

    auto* hostCollection = collection.GetIUnknown();
    if (hostCollection == nullptr)
        return resultNullObject;

    void* pluginDefinition = nullptr;
    if (hostCollection->QueryInterface (IID_IACFPluginDefinition, &pluginDefinition) != resultSuccess
        || pluginDefinition == nullptr)
        return resultNullObject;

    *definition = static_cast<IACFPluginDefinition*> (pluginDefinition);
    return resultSuccess;
}

AAX_Result AAXRegisterComponent (IACFUnknown*, uint32_t, IACFComponentDefinition** definition)
{
    if (definition != nullptr)
        *definition = nullptr;
    return resultSuccess;
}

AAX_Result AAXGetClassFactory (IACFUnknown*, const _acfUID&, const _acfUID&, void** factory)
{
    if (factory != nullptr)
        *factory = nullptr;
    return resultUnsupported;
}

// Answers the live object count as the result, so the answer is 0 only when no objects remain.
AAX_Result AAXCanUnloadNow (IACFUnknown*)
{
    return static_cast<AAX_Result> (CACFUnknown::GetActiveObjectCount());
}

AAX_Result AAXStartup (IACFUnknown* hostUnknown)
{
    AAX_CHostServices::Set (hostUnknown);
    return resultSuccess;
}

AAX_Result AAXShutdown (IACFUnknown*)
{
    AAX_CHostServices::Set (nullptr);
    return resultSuccess;
}

AAX_Result AAXGetSDKVersion (uint64_t* version)
{
    if (version == nullptr)
        return resultBadArgument;

    *version = AAX_SDKVersion;
    return resultSuccess;
}

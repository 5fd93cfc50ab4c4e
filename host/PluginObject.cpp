/*
 * Calls the effect's factory procedure for an IACFUnknown and asks that object for the wanted
 * interface. The factory's reference is released straight after the query, so on success the
 * caller holds just the reference QueryInterface added.
 */
#include "PluginObject.h"

#include "AAX_Result.h"
#include "AAX_Types.h"

#include <stdexcept>

void* CreatePluginObject (const HostEffectDescriptor& effect, const std::string& procID, const _acfUID& iid,
                          const std::string& kind)
{
    const auto create = reinterpret_cast<AAX_CCreateObjectProc> (effect.FindProcPtr (procID));
    if (create == nullptr)
        throw std::runtime_error ("the plug-in has no " + kind + " factory");

    IACFUnknown* unknown = create();
    if (unknown == nullptr)
        throw std::runtime_error ("the plug-in's " + kind + " factory made no object");

    void* object = nullptr;
    const auto queried = unknown->QueryInterface (iid, &object);
    // Released before the result is checked, so the factory's reference is dropped on the failure
    // path as well.
    unknown->Release();
    if (queried != resultSuccess || object == nullptr)
        throw std::runtime_error ("the plug-in's " + kind + " object has no " + kind + " interface");

    return object;
}

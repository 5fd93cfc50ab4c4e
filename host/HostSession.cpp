/*
 * Starts the plug-in module, registers it against a fresh host component factory, and keeps the
 * one effect it described. The destructor shuts the module down.
 */
#include "HostSession.h"

#include <stdexcept>

HostSession::HostSession (const std::string& pluginPath)
    : mModule (pluginPath),
      mHost (MakeHostObject<HostComponentFactory>())
{
    if (const auto result = mModule.Startup (mHost.Get()); result != resultSuccess)
        throw std::runtime_error ("the plug-in's start-up failed with " + std::to_string (result));

    IACFPluginDefinition* definition = nullptr;
    const auto result = mModule.RegisterPlugin (mHost.Get(), &definition);
    // The session keeps no reference to the definition.
    if (definition != nullptr)
        definition->Release();

    const auto collections = mHost->ComponentsOf<HostCollection>();
    // Only the last collection registered is checked, and it must hold exactly one effect.
    if (result != resultSuccess || collections.empty() || collections.back()->Effects().size() != 1)
    {
        // A constructor that throws runs no destructor, so the module is shut down here before the
        // error leaves.
        mModule.Shutdown (mHost.Get());
        throw std::runtime_error ("the plug-in's registration failed with " + std::to_string (result));
    }

    mEffect = collections.back()->Effects().front().descriptor.Get();
    mEffectID = collections.back()->Effects().front().id;
}

HostSession::~HostSession()
{
    mModule.Shutdown (mHost.Get());
}

int32_t HostSession::CanUnloadNow() const
{
    return mModule.CanUnloadNow (mHost.Get());
}

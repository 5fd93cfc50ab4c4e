#pragma once

#include "HostCollection.h"
#include "HostComponentFactory.h"
#include "HostEffectDescriptor.h"
#include "HostRef.h"
#include "PluginModule.h"

#include <string>

// A plug-in module as a host holds it while it uses it: loaded, started up
// and registered on construction; shut down and unloaded on destruction.
class HostSession
{
public:
    // Throws std::runtime_error saying what failed.
    explicit HostSession (const std::string& pluginPath);
    ~HostSession();

    HostSession (const HostSession&) = delete;
    HostSession& operator= (const HostSession&) = delete;

    const PluginModule& Module() const { return mModule; }
    const HostComponentFactory& Host() const { return *mHost; }

    // The one effect the plug-in described, and the ID it gave it.
    const HostEffectDescriptor& Effect() const { return *mEffect; }
    const std::string& EffectID() const { return mEffectID; }

    // ACFCanUnloadNow: the plug-in's live objects, 0 when it may be unloaded.
    int32_t CanUnloadNow() const;

private:
    const PluginModule mModule;
    HostRef<HostComponentFactory> mHost;
    const HostEffectDescriptor* mEffect = nullptr;
    std::string mEffectID;
};

#pragma once

#include "ACFEntryPoints.h"

#include <string>

// A plug-in module loaded into the host's process, with its seven entry
// points. Unloaded when the object goes.
class PluginModule
{
public:
    // `path`: a bundle folder (such as Velmora.aaxplugin, whose library is
    // Contents/x86_64-linux/Velmora.so) or the shared library itself.
    // Throws std::runtime_error saying what is wrong when the module cannot
    // be loaded or lacks an entry point.
    explicit PluginModule (const std::string& path);
    ~PluginModule();

    PluginModule (const PluginModule&) = delete;
    PluginModule& operator= (const PluginModule&) = delete;

    // The shared library a bundle path leads to; other paths stay as they are.
    static std::string LibraryPathOf (const std::string& path);

    const std::string& LibraryPath() const { return mLibraryPath; }

    int32_t RegisterPlugin (IACFUnknown* hostUnknown, IACFPluginDefinition** definition) const;
    int32_t RegisterComponent (IACFUnknown* hostUnknown, uint32_t componentIndex,
                               IACFComponentDefinition** definition) const;
    int32_t GetClassFactory (IACFUnknown* hostUnknown, const _acfUID& classID, const _acfUID& iid,
                             void** factory) const;
    int32_t CanUnloadNow (IACFUnknown* hostUnknown) const;
    int32_t Startup (IACFUnknown* hostUnknown) const;
    int32_t Shutdown (IACFUnknown* hostUnknown) const;
    int32_t GetSDKVersion (uint64_t* version) const;

private:
    template <class Function>
    Function Resolve (const char* name) const;

    const std::string mLibraryPath;
    void* mHandle = nullptr;
    ACFRegisterPluginFunction mRegisterPlugin = nullptr;
    ACFRegisterComponentFunction mRegisterComponent = nullptr;
    ACFGetClassFactoryFunction mGetClassFactory = nullptr;
    ACFCanUnloadNowFunction mCanUnloadNow = nullptr;
    ACFStartupFunction mStartup = nullptr;
    ACFShutdownFunction mShutdown = nullptr;
    ACFGetSDKVersionFunction mGetSDKVersion = nullptr;
};

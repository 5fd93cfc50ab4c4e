/*
 * Loads a plug-in's shared library with dlopen, looks up its seven exported entry points as
 * function pointers, and forwards each public call straight to the matching pointer. The
 * constructor first turns a bundle folder into the library inside it. If any symbol is missing, it
 * closes the handle again before rethrowing, so a finished object holds an open handle with every
 * pointer set. The destructor closes that handle.
 */
#include "PluginModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

namespace
{
// The folder under a bundle's Contents that holds the library built for this platform.
constexpr const char* platformFolder = "x86_64-linux";
} // namespace

std::string PluginModule::LibraryPathOf (const std::string& path)
{
    namespace fs = std::filesystem;

    auto bundle = fs::path (path);
    // A path that is not a folder, including one that does not exist, comes back as given, and
    // dlopen then reports what is wrong with it.
    if (! fs::is_directory (bundle))
        return path;

    // Without this, "Plug.aaxplugin/" would have an empty stem. With it, the result is
    // "Plug.aaxplugin/Contents/x86_64-linux/Plug.so".
    if (! bundle.has_filename()) // a trailing slash
        bundle = bundle.parent_path();

    return (bundle / "Contents" / platformFolder / bundle.stem()).string() + ".so";
}

PluginModule::PluginModule (const std::string& path)
    : mLibraryPath (LibraryPathOf (path))
{
    // RTLD_NOW binds every undefined symbol at load, so a missing dependency fails here rather
    // than at a later call. RTLD_LOCAL keeps the library's symbols from being used to resolve
    // other libraries.
    mHandle = dlopen (mLibraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (mHandle == nullptr)
    {
        // Read at once, because the next dl call replaces the message.
        const char* reason = dlerror();
        throw std::runtime_error ("cannot load " + mLibraryPath + ": " + (reason != nullptr ? reason : "unknown error"));
    }

    try
    {
        mRegisterPlugin = Resolve<ACFRegisterPluginFunction> ("ACFRegisterPlugin");
        mRegisterComponent = Resolve<ACFRegisterComponentFunction> ("ACFRegisterComponent");
        mGetClassFactory = Resolve<ACFGetClassFactoryFunction> ("ACFGetClassFactory");
        mCanUnloadNow = Resolve<ACFCanUnloadNowFunction> ("ACFCanUnloadNow");
        mStartup = Resolve<ACFStartupFunction> ("ACFStartup");
        mShutdown = Resolve<ACFShutdownFunction> ("ACFShutdown");
        mGetSDKVersion = Resolve<ACFGetSDKVersionFunction> ("ACFGetSDKVersion");
    }
    catch (...)
    {
        // A constructor that throws gets no destructor call, so the handle must be closed here or
        // it would stay open.
        dlclose (mHandle);
        throw;
    }
}

PluginModule::~PluginModule()
{
    dlclose (mHandle);
}

template <class Function>
Function PluginModule::Resolve (const char* name) const
{
    auto* symbol = dlsym (mHandle, name);
    if (symbol == nullptr)
        throw std::runtime_error (mLibraryPath + " does not export " + name);
    // POSIX allows a dlsym result to be cast to a function pointer.
    return reinterpret_cast<Function> (symbol);
}

// Each wrapper passes its arguments through unchanged and returns the plug-in's result code as it
// is.
int32_t PluginModule::RegisterPlugin (IACFUnknown* hostUnknown, IACFPluginDefinition** definition) const
{
    return mRegisterPlugin (hostUnknown, definition);
}

int32_t PluginModule::RegisterComponent (IACFUnknown* hostUnknown, uint32_t componentIndex,
                                         IACFComponentDefinition** definition) const
{
    return mRegisterComponent (hostUnknown, componentIndex, definition);
}

int32_t PluginModule::GetClassFactory (IACFUnknown* hostUnknown, const _acfUID& classID, const _acfUID& iid,
                                       void** factory) const
{
    return mGetClassFactory (hostUnknown, classID, iid, factory);
}

int32_t PluginModule::CanUnloadNow (IACFUnknown* hostUnknown) const
{
    return mCanUnloadNow (hostUnknown);
}

int32_t PluginModule::Startup (IACFUnknown* hostUnknown) const
{
    return mStartup (hostUnknown);
}

int32_t PluginModule::Shutdown (IACFUnknown* hostUnknown) const
{
    return mShutdown (hostUnknown);
}

int32_t PluginModule::GetSDKVersion (uint64_t* version) const
{
    return mGetSDKVersion (version);
}

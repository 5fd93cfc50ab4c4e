// The AAX host stand-in: loads a plug-in module, starts it up, registers it
// and prints the description it gives, runs an instance of each component
// through its life, then asks whether it may be unloaded and shuts it down.

#include "DescriptionPrinter.h"
#include "HostCollection.h"
#include "HostComponentFactory.h"
#include "HostRef.h"
#include "HostServices.h"
#include "InstanceLifeCycle.h"
#include "PluginModule.h"

#include <cinttypes>
#include <cstdio>
#include <exception>
#include <iostream>

namespace
{
// Zero counts as success; any other code counts as failure.
void PrintResult (const char* step, int32_t result)
{
    std::cout << step << ": " << result << (result == 0 ? " (success)" : " (failure)") << '\n';
}

int Run (const std::string& path)
{
    // Declared before host, so it is destroyed after it: the library stays loaded while the host
    // object goes, even on an exception.
    const PluginModule module (path);
    std::cout << "Module: " << module.LibraryPath() << '\n';

    uint64_t version = 0;
    const auto versionResult = module.GetSDKVersion (&version);
    char versionText[32];
    // Always 16 upper-case hex digits. For example, a version of 255 prints as 0x00000000000000FF.
    std::snprintf (versionText, sizeof (versionText), "0x%016" PRIX64, version);
    std::cout << "Interface version: " << versionText << '\n';

    // The plug-in registers its collections and services into this object, and they are read back
    // from it after registration.
    auto host = MakeHostObject<HostComponentFactory>();

    const auto startupResult = module.Startup (host.Get());
    PrintResult ("Start-up", startupResult);

    IACFPluginDefinition* definition = nullptr;
    const auto registrationResult = module.RegisterPlugin (host.Get(), &definition);
    PrintResult ("Registration", registrationResult);

    bool instancesRan = true;
    for (auto* collection : host->ComponentsOf<HostCollection>())
    {
        PrintDescription (std::cout, *collection);
        for (const auto& effect : collection->Effects())
            instancesRan = RunInstanceLifeCycles (std::cout, *effect.descriptor) && instancesRan;
    }

    // Released before the module counts its live objects, so the definition is not still held
    // then.
    if (definition != nullptr)
        definition->Release();

    for (auto* services : host->ComponentsOf<HostServices>())
        for (const auto& trace : services->Traces())
            std::cout << "Trace: " << trace << '\n';

    // The result is read as a count of live objects; zero means the module may be unloaded.
    const auto liveObjects = module.CanUnloadNow (host.Get());
    std::cout << "Objects alive: " << liveObjects << (liveObjects == 0 ? " (may unload)" : " (must stay loaded)") << '\n';

    const auto shutdownResult = module.Shutdown (host.Get());
    PrintResult ("Shutdown", shutdownResult);

    // Exit 0 only when every step succeeded, 1 when any step failed; main returns 2 for bad usage
    // or an exception.
    const bool ok = versionResult == 0 && startupResult == 0 && registrationResult == 0 && instancesRan
                 && liveObjects == 0 && shutdownResult == 0;
    return ok ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " PLUGIN\n"
                  << "PLUGIN is a plug-in bundle such as build/release/Velmora.aaxplugin, or its shared library.\n";
        return 2;
    }

    try
    {
        return Run (argv[1]);
    }
    catch (const std::exception& error)
    {
        std::cerr << "error: " << error.what() << '\n';
        return 2;
    }
}

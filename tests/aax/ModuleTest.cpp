// The real plug-in module, loaded by the host stand-in's code the way a
// host loads it.

#include "DescriptionPrinter.h"
#include "HostCollection.h"
#include "HostComponentFactory.h"
#include "HostRef.h"
#include "HostServices.h"
#include "PluginModule.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <stdexcept>

namespace
{
// AddEffect always throws, making registration fail partway through inside the plug-in.
class ThrowingCollection : public HostCollection
{
public:
    AAX_Result AddEffect (const char*, IACFUnknown*) override { throw std::runtime_error ("host failure"); }
};

// A host whose collection throws when the plug-in adds its effect.
class HostWithThrowingCollection : public HostComponentFactory
{
    // Hands out the throwing collection when a collection is asked for and defers every other
    // component ID to the normal factory.
    HostObjectBase* NewComponent (const _acfUID& componentID) override
    {
        if (componentID == AAXCompID_AAXCollection)
            return new ThrowingCollection();
        return HostComponentFactory::NewComponent (componentID);
    }
};

// Loads the built plug-in bundle for each test and gives it a fresh host factory that keeps every
// component the plug-in makes.
class VelmoraModule : public testing::Test
{
protected:
    // Registers the plug-in, drops the returned definition and returns the collection made during
    // registration; any count other than one throws, so the test stops instead of reading a wrong
    // object.
    HostCollection& RegisteredCollection()
    {
        IACFPluginDefinition* definition = nullptr;
        EXPECT_EQ (module.RegisterPlugin (host.Get(), &definition), resultSuccess);
        EXPECT_NE (definition, nullptr);
        if (definition != nullptr)
            definition->Release();

        const auto collections = host->ComponentsOf<HostCollection>();
        if (collections.size() != 1)
            throw std::runtime_error ("expected one collection, got " + std::to_string (collections.size()));
        return *collections.front();
    }

    // Neither any host component nor the host itself may still hold a plug-in reference.
    void ExpectEveryHostObjectReleased() const
    {
        for (auto* component : host->Components())
            EXPECT_EQ (component->PluginReferenceCount(), 0u) << "the plug-in kept a host object";
        EXPECT_EQ (host->PluginReferenceCount(), 0u) << "the plug-in kept the host unknown";
    }

    const PluginModule module { VELMORA_BUNDLE_PATH };
    HostRef<HostComponentFactory> host = MakeHostObject<HostComponentFactory>();
};

// Runs nm -D --defined-only on the library, with its path in single quotes, and keeps the third
// field of each line; lines that do not split into three fields are skipped, and if the command
// cannot be started the set comes back empty.
std::set<std::string> DefinedDynamicSymbols (const std::string& library)
{
    std::set<std::string> symbols;
    const auto command = "nm -D --defined-only '" + library + "'";
    // pclose as the deleter closes the pipe and waits for nm on every return path.
    std::unique_ptr<FILE, int (*) (FILE*)> output (popen (command.c_str(), "r"), pclose);
    if (output == nullptr)
        return symbols;

    char line[512];
    while (std::fgets (line, sizeof (line), output.get()) != nullptr)
    {
        char address[64], type[8], name[400];
        // Each field width is one less than its buffer, so sscanf stays within the buffer.
        if (std::sscanf (line, "%63s %7s %399s", address, type, name) == 3)
            symbols.insert (name);
    }
    return symbols;
}
} // namespace

TEST_F (VelmoraModule, ExportsExactlyTheSevenEntryPoints)
{
    // The set must equal these seven names exactly, so an extra exported symbol fails as surely as
    // a missing one.
    EXPECT_EQ (DefinedDynamicSymbols (module.LibraryPath()),
               (std::set<std::string> { "ACFCanUnloadNow", "ACFGetClassFactory", "ACFGetSDKVersion", "ACFRegisterComponent",
                                        "ACFRegisterPlugin", "ACFShutdown", "ACFStartup" }));
}

TEST_F (VelmoraModule, AnswersItsInterfaceVersionAndTheFixedEntryPoints)
{
    uint64_t version = 0;
    EXPECT_EQ (module.GetSDKVersion (&version), resultSuccess);
    EXPECT_EQ (version, 0x0000020200A32D42ull);

    // The out pointers start non-null so the checks show the module clears them: the class factory
    // is refused and cleared, and component registration succeeds with no component.
    void* factory = &version;
    EXPECT_EQ (module.GetClassFactory (host.Get(), IID_IACFUnknown, IID_IACFComponentFactory, &factory), resultUnsupported);
    EXPECT_EQ (factory, nullptr);

    auto* component = reinterpret_cast<IACFComponentDefinition*> (&version);
    EXPECT_EQ (module.RegisterComponent (host.Get(), 0, &component), resultSuccess);
    EXPECT_EQ (component, nullptr);

    // With no instance made, CanUnloadNow answers 0.
    EXPECT_EQ (module.CanUnloadNow (host.Get()), 0);
}

TEST_F (VelmoraModule, StartsUpTwiceAndShutsDownTwice)
{
    // A second host used only to show that a repeat start-up takes nothing from it.
    auto second = MakeHostObject<HostComponentFactory>();

    EXPECT_EQ (module.Startup (host.Get()), resultSuccess);
    EXPECT_EQ (module.Startup (second.Get()), resultSuccess);
    // The first start-up takes two services objects from the first host; the second host must have
    // handed out no components at all.
    EXPECT_EQ (host->ComponentsOf<HostServices>().size(), 2u) << "services of both versions from the first host";
    EXPECT_TRUE (second->Components().empty()) << "the second start-up must keep the first host's services";

    // The first Shutdown must already release every host object, and the second must still
    // succeed.
    EXPECT_EQ (module.Shutdown (host.Get()), resultSuccess);
    ExpectEveryHostObjectReleased();
    EXPECT_EQ (module.Shutdown (host.Get()), resultSuccess);
    EXPECT_EQ (module.CanUnloadNow (host.Get()), 0);
}

TEST_F (VelmoraModule, DescribesOneEffectWithAComponentPerAcceptedLayoutPair)
{
    module.Startup (host.Get());
    const auto& collection = RegisteredCollection();

    EXPECT_EQ (collection.ManufacturerName(), "Tamsel");
    EXPECT_EQ (collection.PackageNames(), std::vector<std::string> { "Velmora" });
    EXPECT_EQ (collection.PackageVersion(), 0x10000u);
    ASSERT_EQ (collection.Effects().size(), 1u);

    const auto& effect = *collection.Effects()[0].descriptor;
    EXPECT_EQ (collection.Effects()[0].id, "com.tamsel.velmora");
    EXPECT_EQ (effect.Names(), std::vector<std::string> { "Velmora" });
    EXPECT_EQ (effect.Categories(), std::vector<uint32_t> { 8 });

    for (const auto* procID : { AAX_ProcPtrID_CreateEffectParameters, AAX_ProcPtrID_CreateEffectGUI })
        ASSERT_NE (effect.FindProcPtr (procID), nullptr) << procID;

    struct ExpectedComponent { AAX_EStemFormat stemFormat; const char* plugInID; };
    // One component per stem format, mono to mono and stereo to stereo, each with its own native
    // plug-in ID, in the order the effect must list them.
    const ExpectedComponent expected[] = { { AAX_eStemFormat_Mono, "'Vl11'" }, { AAX_eStemFormat_Stereo, "'Vl22'" } };
    ASSERT_EQ (effect.Components().size(), std::size (expected));

    for (size_t i = 0; i < std::size (expected); ++i)
    {
        const auto& component = *effect.Components()[i];
        ASSERT_EQ (component.ProcessProcs().size(), 1u);
        const auto& proc = component.ProcessProcs()[0];
        EXPECT_NE (proc.process, nullptr);
        ASSERT_TRUE (proc.properties);

        std::vector<std::string> properties;
        // PropertyText renders each property, so the whole ordered list is compared as one vector.
        for (const auto& [property, value] : proc.properties->Properties())
            properties.push_back (PropertyText (property, value));

        const std::string stem = expected[i].stemFormat == AAX_eStemFormat_Mono ? "mono" : "stereo";
        EXPECT_EQ (properties, (std::vector<std::string> { "ManufacturerID: 'Manu'", "ProductID: 'Vlmr'",
                                                           std::string ("PlugInID_Native: ") + expected[i].plugInID,
                                                           "InputStemFormat: " + stem, "OutputStemFormat: " + stem,
                                                           "CanBypass: 1" }))
            << "component " << i + 1;

        EXPECT_EQ (component.Fields().size(), 5u) << "audio in, audio out, buffer length, the bypass port and the instance";
    }

    // After shutdown no host object may stay referenced.
    module.Shutdown (host.Get());
    ExpectEveryHostObjectReleased();
    EXPECT_EQ (module.CanUnloadNow (host.Get()), 0);
}

TEST_F (VelmoraModule, RegistersAgainAfterARegistration)
{
    // A registration after a registration makes a second collection and still leaves nothing
    // referenced.
    RegisteredCollection();
    IACFPluginDefinition* definition = nullptr;
    EXPECT_EQ (module.RegisterPlugin (host.Get(), &definition), resultSuccess);
    definition->Release();
    EXPECT_EQ (host->ComponentsOf<HostCollection>().size(), 2u);
    ExpectEveryHostObjectReleased();
}

TEST_F (VelmoraModule, RegistrationWithoutAUsableHostFailsCleanly)
{
    IACFPluginDefinition* definition = nullptr;
    // A null host gives resultNullObject and a null out value; a null out pointer gives
    // resultBadArgument.
    EXPECT_EQ (module.RegisterPlugin (nullptr, &definition), resultNullObject);
    EXPECT_EQ (definition, nullptr);
    EXPECT_EQ (module.RegisterPlugin (host.Get(), nullptr), resultBadArgument);

    HostVersions noDefinition;
    noDefinition.pluginDefinition = false;
    // A host that offers no plug-in definition also fails with resultNullObject, and anything made
    // on the way must be released.
    host = MakeHostObject<HostComponentFactory> (noDefinition);
    EXPECT_EQ (module.RegisterPlugin (host.Get(), &definition), resultNullObject);
    EXPECT_EQ (definition, nullptr);
    ExpectEveryHostObjectReleased();
}

TEST_F (VelmoraModule, AnExceptionInsideAnEntryPointIsAnsweredWithUnexpectedException)
{
    // AddEffect throws inside registration; the entry point must answer resultUnexpectedException,
    // leave the definition null and release the more than one host component it had already made.
    host = MakeHostObject<HostWithThrowingCollection>();

    IACFPluginDefinition* definition = nullptr;
    EXPECT_EQ (module.RegisterPlugin (host.Get(), &definition), resultUnexpectedException);
    EXPECT_EQ (definition, nullptr);
    EXPECT_GT (host->Components().size(), 1u);
    ExpectEveryHostObjectReleased();
}

/*
 * Tests the module entry points the way a host calls them. AAXRegisterPlugin wraps the host
 * factory's collection in a proxy, runs the description through GetEffectDescriptions, and hands
 * the host collection back as the plug-in definition. The other entry points give fixed answers or
 * count live objects. AAXStartup and AAXShutdown attach and release the host services that
 * AAX_CHostServices::Trace writes to. Every test that builds proxies also checks the reference
 * counts on the host objects, so a proxy that keeps a reference fails.
 */
#include "AAX_CHostServices.h"
#include "AAX_Init.h"
#include "CACFUnknown.h"
#include "HostCollection.h"
#include "HostComponentFactory.h"
#include "HostRef.h"
#include "HostServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

// The plug-in framework's description, played here by each test.
namespace
{
// Empty by default, so registration then describes nothing and succeeds. The fixture's destructor
// clears it, so a lambda that captures a finished test's locals by reference is never called
// again.
std::function<AAX_Result (AAX_ICollection*)> describe;
} // namespace

// Whatever the lambda returns, or throws, goes back out through AAXRegisterPlugin unchanged, as
// the failing and throwing tests below expect.
AAX_Result GetEffectDescriptions (AAX_ICollection* collection)
{
    return describe ? describe (collection) : resultSuccess;
}

namespace
{
// Each test gets a fresh host factory. It also gets an out pointer that starts non-null, so the
// test can see whether registration wrote null to it.
class Registration : public testing::Test
{
protected:
    ~Registration() override { describe = nullptr; }

    // Checks that every collection the factory made has no plug-in references left, and that the
    // factory itself has none either.
    void ExpectHostCollectionReleased() const
    {
        for (auto* collection : host->ComponentsOf<HostCollection>())
            EXPECT_EQ (collection->PluginReferenceCount(), 0u) << "the collection proxy kept its host collection";
        EXPECT_EQ (host->PluginReferenceCount(), 0u);
    }

    HostRef<HostComponentFactory> host = MakeHostObject<HostComponentFactory>();
    // Set non-null only so that a null written by a failed registration can be told apart from the
    // starting value.
    IACFPluginDefinition* definition = reinterpret_cast<IACFPluginDefinition*> (&describe); // anything but null
};
} // namespace

TEST_F (Registration, HandsTheHostItsCollectionAsThePluginDefinition)
{
    // The description writes one visible value, so the test can check which collection it reached.
    describe = [] (AAX_ICollection* collection) { return collection->SetManufacturerName ("Tamsel"); };

    ASSERT_EQ (AAXRegisterPlugin (host.Get(), &definition), resultSuccess);

    const auto collections = host->ComponentsOf<HostCollection>();
    // Only one collection may be made for each registration.
    ASSERT_EQ (collections.size(), 1u);
    EXPECT_EQ (collections[0]->ManufacturerName(), "Tamsel");
    // What the host gets back is the host's own collection, not the proxy the description wrote
    // through.
    EXPECT_EQ (definition, static_cast<IACFPluginDefinition*> (collections[0]));
    EXPECT_EQ (collections[0]->PluginReferenceCount(), 1u) << "the definition should carry one reference for the host";

    // Once the host drops its one reference, nothing the plug-in made may hold the collection.
    definition->Release();
    ExpectHostCollectionReleased();
}

TEST_F (Registration, AFailedDescriptionIsPassedOnUnchanged)
{
    describe = [] (AAX_ICollection*) { return AAX_Result (resultUnsupported); };

    EXPECT_EQ (AAXRegisterPlugin (host.Get(), &definition), resultUnsupported);
    // A failed registration must still clear the out pointer and release the collection.
    EXPECT_EQ (definition, nullptr);
    ExpectHostCollectionReleased();
}

TEST_F (Registration, WithoutAHostCollectionAnswersNullObjectInsteadOfCrashing)
{
    // With no factory at all, the call must answer null object instead of dereferencing it.
    EXPECT_EQ (AAXRegisterPlugin (nullptr, &definition), resultNullObject);
    EXPECT_EQ (definition, nullptr);

    // A factory whose HostVersions offer collection version 0 can make no collection, which is the
    // second way of having none.
    HostVersions noCollection;
    noCollection.collection = 0;
    host = MakeHostObject<HostComponentFactory> (noCollection);
    // Preset again, because the first call has already written null here.
    definition = reinterpret_cast<IACFPluginDefinition*> (&describe);
    EXPECT_EQ (AAXRegisterPlugin (host.Get(), &definition), resultNullObject);
    EXPECT_EQ (definition, nullptr);
}

TEST_F (Registration, ACollectionThatIsNoPluginDefinitionAnswersNullObject)
{
    HostVersions noDefinition;
    // Here the collection exists but cannot be queried as a plug-in definition. It must still be
    // released after the refusal.
    noDefinition.pluginDefinition = false;
    host = MakeHostObject<HostComponentFactory> (noDefinition);

    EXPECT_EQ (AAXRegisterPlugin (host.Get(), &definition), resultNullObject);
    EXPECT_EQ (definition, nullptr);
    ExpectHostCollectionReleased();
}

TEST_F (Registration, ANullOutPointerIsRefusedBeforeAnythingIsDescribed)
{
    bool described = false;
    // Captures by reference. This only works because the fixture clears describe before
    // `described` goes out of scope.
    describe = [&] (AAX_ICollection*) { described = true; return AAX_Result (resultSuccess); };

    EXPECT_EQ (AAXRegisterPlugin (host.Get(), nullptr), resultBadArgument);
    EXPECT_FALSE (described);
}

TEST_F (Registration, TheCollectionGoesAlsoWhenAnExceptionPasses)
{
    describe = [] (AAX_ICollection* collection) -> AAX_Result
    {
        // Creates a descriptor, a component descriptor and a property map, which puts several host
        // objects behind proxies before the throw.
        collection->NewDescriptor()->NewComponentDescriptor()->NewPropertyMap();
        throw std::runtime_error ("description failed");
    };

    EXPECT_THROW (AAXRegisterPlugin (host.Get(), &definition), std::runtime_error);
    // More than one component shows that host objects besides the collection were made before the
    // exception, so the zero counts checked next mean something.
    EXPECT_GT (host->Components().size(), 1u);
    for (auto* component : host->Components())
        EXPECT_EQ (component->PluginReferenceCount(), 0u) << "a proxy kept a host object";
}

TEST (ModuleEntry, FixedAnswersOfTheOtherEntryPoints)
{
    // Points at itself only so that it starts non-null.
    void* factory = &factory;
    // The class factory is never offered. It must clear the out pointer, and it must also accept a
    // null out pointer.
    EXPECT_EQ (AAXGetClassFactory (nullptr, IID_IACFUnknown, IID_IACFUnknown, &factory), resultUnsupported);
    EXPECT_EQ (factory, nullptr);
    EXPECT_EQ (AAXGetClassFactory (nullptr, IID_IACFUnknown, IID_IACFUnknown, nullptr), resultUnsupported);

    auto* component = reinterpret_cast<IACFComponentDefinition*> (&factory);
    // Registering components succeeds with nothing registered, for any index, and tolerates a null
    // out pointer.
    EXPECT_EQ (AAXRegisterComponent (nullptr, 0, &component), resultSuccess);
    EXPECT_EQ (component, nullptr);
    EXPECT_EQ (AAXRegisterComponent (nullptr, 3, nullptr), resultSuccess);

    uint64_t version = 0;
    EXPECT_EQ (AAXGetSDKVersion (&version), resultSuccess);
    // Compared as one fixed value; it is not built from parts here.
    EXPECT_EQ (version, 0x0000020200A32D42ull);
    EXPECT_EQ (AAXGetSDKVersion (nullptr), resultBadArgument);
}

TEST (ModuleEntry, CanUnloadOnlyWhenEveryObjectIsGone)
{
    // Counts are taken relative to this baseline, so objects left alive by other tests do not
    // matter.
    const auto before = AAXCanUnloadNow (nullptr);
    auto* first = new CACFUnknown();
    auto* second = new CACFUnknown();
    // Each internal reference counts as one live object until it is released.
    first->InternalAddRef();
    second->InternalAddRef();
    EXPECT_EQ (AAXCanUnloadNow (nullptr), before + 2);

    first->InternalRelease();
    EXPECT_EQ (AAXCanUnloadNow (nullptr), before + 1);
    second->InternalRelease();
    EXPECT_EQ (AAXCanUnloadNow (nullptr), before);
}

TEST (HostServicesAccess, StartUpKeepsTheFirstHostAndShutdownTakesItDown)
{
    auto first = MakeHostObject<HostComponentFactory>();
    auto second = MakeHostObject<HostComponentFactory>();

    // Before any start-up there is no host to trace to, yet Trace still answers success.
    EXPECT_EQ (AAX_CHostServices::Trace (AAX_eTracePriorityHost_Normal, "%s", "before start-up"), resultSuccess);

    ASSERT_EQ (AAXStartup (first.Get()), resultSuccess);
    ASSERT_EQ (AAXStartup (second.Get()), resultSuccess);
    // The second start-up must not touch its host: no services object is made on it.
    EXPECT_TRUE (second->Components().empty()) << "a second start-up must keep the first host's services";

    EXPECT_EQ (AAX_CHostServices::Trace (AAX_eTracePriorityHost_High, "value %d", 42), resultSuccess);
    const auto services = first->ComponentsOf<HostServices>();
    // The first host's factory holds two services components. The trace must land on the first of
    // them.
    ASSERT_EQ (services.size(), 2u);
    EXPECT_EQ (services[0]->Traces(), std::vector<std::string> { "value 42" });
    // The priority is recorded as the number the host receives; the formatted text arrives already
    // expanded.
    EXPECT_EQ (services[0]->Calls().Last(), "Trace(134217728, \"value 42\")");

    // Shutdown with a null host still releases the services taken at start-up.
    EXPECT_EQ (AAXShutdown (nullptr), resultSuccess);
    for (auto* service : services)
        EXPECT_EQ (service->PluginReferenceCount(), 0u) << "shutdown should release the host services";

    // A second shutdown is harmless. A trace made after it reaches no host, so the earlier single
    // trace stays the only one.
    EXPECT_EQ (AAXShutdown (second.Get()), resultSuccess);
    EXPECT_EQ (AAX_CHostServices::Trace (AAX_eTracePriorityHost_Normal, "after shutdown"), resultSuccess);
    EXPECT_EQ (services[0]->Traces().size(), 1u);
}

TEST (HostServicesAccess, TraceHandsTheHostAtMost511Characters)
{
    auto host = MakeHostObject<HostComponentFactory>();
    // Shutdown comes before the ASSERT below, so a failed assertion cannot return early and leave
    // these services started for later tests.
    AAXStartup (host.Get());

    const std::string longText (600, 'x');
    // 600 characters are cut to the first 511, while a text of exactly 511 passes through whole.
    EXPECT_EQ (AAX_CHostServices::Trace (AAX_eTracePriorityHost_Normal, "%s", longText.c_str()), resultSuccess);
    EXPECT_EQ (AAX_CHostServices::Trace (AAX_eTracePriorityHost_Normal, "%s", std::string (511, 'y').c_str()),
               resultSuccess);

    const auto traces = host->ComponentsOf<HostServices>().front()->Traces();
    AAXShutdown (nullptr);

    ASSERT_EQ (traces.size(), 2u);
    EXPECT_EQ (traces[0], std::string (511, 'x'));
    EXPECT_EQ (traces[1], std::string (511, 'y'));
}

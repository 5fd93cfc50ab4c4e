/*
 * Tests of the AAX description proxies (collection, effect descriptor, component descriptor and
 * property map) against a host component factory that records each object it makes and each call
 * it gets. Every proxy made over a real host creates a matching host object through the factory
 * and forwards its calls to it. The tests check the results over a null host, the description that
 * reaches the host, which calls a version-one host refuses, and which properties a duplicated map
 * keeps. Since the factory keeps its objects, their recorded state can be read after the proxies
 * are gone, and ExpectEveryHostObjectReleased is only meaningful then.
 */
#include "AAX_VCollection.h"
#include "HostCollection.h"
#include "HostComponentFactory.h"
#include "HostRef.h"

#include <gtest/gtest.h>

namespace
{
// A process procedure that does nothing, so AddProcessProc_Native gets a non-null function to
// register.
void ProcessNothing (void* const*, uint32_t) {}

// One host per test, made with default interface versions; MakeHost swaps it for a host of other
// versions before any proxy is built from it.
class DescriptionProxies : public testing::Test
{
protected:
    // Every host object the factory made should be held by the factory alone
    // once the proxies are gone.
    void ExpectEveryHostObjectReleased() const
    {
        // Walks each object the factory made, so a reference kept by any descriptor, component or
        // map proxy fails here.
        for (auto* component : host->Components())
            EXPECT_EQ (component->PluginReferenceCount(), 0u) << "a proxy kept a host reference";
        // The factory's own count is checked apart from the objects it made.
        EXPECT_EQ (host->PluginReferenceCount(), 0u) << "a proxy kept the host unknown";
    }

    // Must be called before any proxy is made from host, since it replaces the default host the
    // fixture built.
    HostRef<HostComponentFactory> MakeHost (HostVersions versions)
    {
        host = MakeHostObject<HostComponentFactory> (versions);
        return host;
    }

    HostRef<HostComponentFactory> host = MakeHostObject<HostComponentFactory>();
};
} // namespace

// Test: with no host, each proxy still hands out its children, and each call returns
// resultNullObject, or resultUnsupported for the three calls that belong to newer interface
// versions.
TEST_F (DescriptionProxies, OverANullHostEveryOperationAnswersItsMissingResult)
{
    AAX_VCollection collection (nullptr);
    EXPECT_EQ (collection.GetIUnknown(), nullptr);

    // Descriptor, component and map are still created over the null host, so each level's calls
    // can be tried.
    auto* effect = collection.NewDescriptor();
    auto* component = effect->NewComponentDescriptor();
    auto* map = component->NewPropertyMap();
    // Only the map is asserted non-null: the value-returning calls below go through it.
    ASSERT_NE (map, nullptr);

    // Short names keep the table at one row per operation.
    const auto N = resultNullObject, U = resultUnsupported;
    // Each row pairs the actual result with the expected one; the rows run in order, so AddEffect
    // gets effect before effect's own calls run.
    const std::pair<AAX_Result, AAX_Result> answers[] = {
        { collection.AddEffect ("id", effect), N },
        { collection.AddEffect ("id", nullptr), N },
        { collection.SetManufacturerName ("Tamsel"), N },
        { collection.AddPackageName ("Velmora"), N },
        { collection.SetPackageVersion (1), N },
        { collection.SetProperties (collection.NewPropertyMap()), N },
        { effect->AddComponent (component), N },
        { effect->AddName ("Velmora"), N },
        { effect->AddCategory (8), N },
        { effect->AddProcPtr (nullptr, AAX_ProcPtrID_CreateEffectGUI), N },
        { effect->SetProperties (effect->NewPropertyMap()), N },
        { effect->AddControlMIDINode (1, AAX_eMIDINodeType_Global, "midi", 1), U },
        { component->AddAudioIn (0), N },
        { component->AddDataInPort (3, 4, AAX_eDataInPortType_Latest), N },
        { component->AddTemporaryData (5, 16), U },
        { component->AddMeters (6, nullptr, 0), N },
        { map->AddProperty (AAX_eProperty_CanBypass, 1), N },
        { map->RemoveProperty (AAX_eProperty_CanBypass), N },
        { map->AddPropertyWithIDArray (AAX_eProperty_ProductID, nullptr, 0), U },
    };
    // The index in the message names the failing row; row 11, for example, is AddControlMIDINode.
    for (size_t i = 0; i < std::size (answers); ++i)
        EXPECT_EQ (answers[i].first, answers[i].second) << "operation " << i << " of the table";

    // Starts nonzero, so the check below shows the proxy writes the out-parameter even when the
    // call fails.
    AAX_CSelector procID = 77;
    EXPECT_EQ (component->AddProcessProc_Native (ProcessNothing, map, nullptr, nullptr, &procID), N);
    EXPECT_EQ (procID, 0u) << "the out-parameter must get a defined value";

    AAX_CPropertyValue value = 5;
    // A missing property gives a 0 return, and value, which began at 5, is overwritten with 0.
    EXPECT_EQ (map->GetProperty (AAX_eProperty_CanBypass, &value), 0);
    EXPECT_EQ (value, 0);

    // ids starts non-null (the address of value, used only as an address) and count at 3, so
    // resetting both to empty is visible.
    const AAX_SPlugInIdentifierTriad* ids = reinterpret_cast<const AAX_SPlugInIdentifierTriad*> (&value);
    uint32_t count = 3;
    EXPECT_EQ (map->GetPropertyWithIDArray (AAX_eProperty_ProductID, &ids, &count), 0);
    EXPECT_EQ (ids, nullptr);
    EXPECT_EQ (count, 0u);
}

// Test: proxies over a real host create host objects, forward every call to them, and the
// description stays with the host after the proxies are destroyed.
TEST_F (DescriptionProxies, ForwardADescriptionToTheHostObjectsTheyMade)
{
    {
        // Inner scope: every proxy is destroyed at its end, before the recorded state is read and
        // the releases are checked.
        AAX_VCollection collection (host.Get());
        auto* effect = collection.NewDescriptor();
        auto* component = effect->NewComponentDescriptor();
        auto* properties = component->NewPropertyMap();

        EXPECT_EQ (component->AddAudioIn (0), resultSuccess);
        EXPECT_EQ (component->AddDataInPort (3, 4, AAX_eDataInPortType_Latest), resultSuccess);
        EXPECT_EQ (component->AddTemporaryData (5, 16), resultSuccess);
        EXPECT_EQ (properties->AddProperty (AAX_eProperty_InputStemFormat, AAX_eStemFormat_Stereo), resultSuccess);

        AAX_CSelector procID = 0;
        EXPECT_EQ (component->AddProcessProc_Native (ProcessNothing, properties, nullptr, nullptr, &procID),
                   resultSuccess);
        // The host gives selector 1 to the first process procedure registered.
        EXPECT_EQ (procID, 1u);

        EXPECT_EQ (effect->AddComponent (component), resultSuccess);
        EXPECT_EQ (effect->AddName ("Velmora"), resultSuccess);
        EXPECT_EQ (effect->AddCategory (8), resultSuccess);
        EXPECT_EQ (effect->AddControlMIDINode (1, AAX_eMIDINodeType_Global, "midi", 1), resultSuccess);
        EXPECT_EQ (collection.AddEffect ("com.tamsel.velmora", effect), resultSuccess);
        EXPECT_EQ (collection.SetManufacturerName ("Tamsel"), resultSuccess);
        EXPECT_EQ (collection.SetPackageVersion (0x10000), resultSuccess);

        // The factory made exactly one collection, and the proxy's unknown must be that object;
        // the cast goes through AAX_IACFCollection so the same subobject address is compared.
        const auto collections = host->ComponentsOf<HostCollection>();
        ASSERT_EQ (collections.size(), 1u);
        EXPECT_EQ (collection.GetIUnknown(), static_cast<IACFUnknown*> (static_cast<AAX_IACFCollection*> (collections[0])));
    }

    // Read after the scope closes: the factory still holds its objects, so what they recorded
    // outlives the proxies.
    const auto& collection = *host->ComponentsOf<HostCollection>().front();
    EXPECT_EQ (collection.ManufacturerName(), "Tamsel");
    EXPECT_EQ (collection.PackageVersion(), 0x10000u);
    ASSERT_EQ (collection.Effects().size(), 1u);
    EXPECT_EQ (collection.Effects()[0].id, "com.tamsel.velmora");

    const auto& effect = *collection.Effects()[0].descriptor;
    EXPECT_EQ (effect.Names(), std::vector<std::string> { "Velmora" });
    EXPECT_EQ (effect.Categories(), std::vector<uint32_t> { 8 });
    // The MIDI node type is recorded as its number, 3 for AAX_eMIDINodeType_Global.
    EXPECT_EQ (effect.Calls().Last(), "AddControlMIDINode(1, 3, \"midi\", 1)");
    ASSERT_EQ (effect.Components().size(), 1u);

    const auto& component = *effect.Components()[0];
    const auto calls = component.Calls().Entries();
    // Four calls in the order made: the three port and data calls, then the process procedure.
    ASSERT_EQ (calls.size(), 4u);
    EXPECT_EQ (std::vector<std::string> (calls.begin(), calls.begin() + 3),
               (std::vector<std::string> { "AddAudioIn(0)", "AddDataInPort(3, 4, 0)", "AddTemporaryData(5, 16)" }));
    // rfind at position 0 checks only that the last call starts with this prefix; the rest of its
    // text is not compared.
    EXPECT_EQ (calls[3].rfind ("AddProcessProc_Native(", 0), 0u) << calls[3];
    ASSERT_EQ (component.ProcessProcs().size(), 1u);
    ASSERT_TRUE (component.ProcessProcs()[0].properties);
    // The map given to AddProcessProc_Native is reached through the recorded procedure, showing
    // the stem format set on the proxy arrived on the host map.
    EXPECT_EQ (component.ProcessProcs()[0].properties->Properties().at (AAX_eProperty_InputStemFormat),
               AAX_eStemFormat_Stereo);

    ExpectEveryHostObjectReleased();
}

// Test: a host reporting version 1 for the effect descriptor, component descriptor and property
// map accepts the version-one calls and answers resultUnsupported to the three newer ones.
TEST_F (DescriptionProxies, AVersionOneHostTakesEveryVersionOneOperation)
{
    HostVersions versionOne;
    // The chained assignment sets all three interface versions to 1; any other version in
    // HostVersions keeps its default.
    versionOne.effectDescriptor = versionOne.componentDescriptor = versionOne.propertyMap = 1;
    MakeHost (versionOne);

    {
        // The effect descriptor is built straight over the host, with no collection.
        AAX_VEffectDescriptor effect (host.Get());
        auto* component = effect.NewComponentDescriptor();
        auto* map = component->NewPropertyMap();

        EXPECT_EQ (effect.AddName ("Velmora"), resultSuccess);
        EXPECT_EQ (component->AddAudioOut (1), resultSuccess);
        EXPECT_EQ (map->AddProperty (AAX_eProperty_CanBypass, 1), resultSuccess);

        EXPECT_EQ (effect.AddControlMIDINode (1, AAX_eMIDINodeType_Global, "midi", 1), resultUnsupported);
        EXPECT_EQ (component->AddTemporaryData (5, 16), resultUnsupported);
        EXPECT_EQ (map->AddPropertyWithIDArray (AAX_eProperty_ProductID, nullptr, 0), resultUnsupported);
    }

    ExpectEveryHostObjectReleased();
}

// Test: the effect descriptor owns every proxy made through it, directly or through its
// components, and destroying it releases all their host objects.
TEST_F (DescriptionProxies, DeletingADescriptorDeletesWhatItMadeAndReleasesTheHostObjects)
{
    {
        AAX_VEffectDescriptor effect (host.Get());
        // This map is never used; it is made only to be counted and then released.
        effect.NewPropertyMap();
        for (int i = 0; i < 2; ++i)
        {
            auto* component = effect.NewComponentDescriptor();
            auto* map = component->NewPropertyMap();
            map->AddProperty (AAX_eProperty_ProductID, 1);
            // With the map made above and these two duplicates, each component has three maps; the
            // count below shows duplicating nullptr also makes a host object.
            component->DuplicatePropertyMap (map);
            component->DuplicatePropertyMap (nullptr);
        }

        // The effect, one map, two components, each with three maps.
        EXPECT_EQ (host->Components().size(), 1u + 1u + 2u * 4u);
    }

    ExpectEveryHostObjectReleased();
}

// Test: a duplicated map keeps only the properties from 10 to 401 inclusive: of 9, 10, 200, 401
// and 402, each set to twice its number, 10→20, 200→400 and 401→802 remain.
TEST_F (DescriptionProxies, DuplicatePropertyMapCopiesThePropertiesFromTenTo401)
{
    AAX_VComponentDescriptor component (host.Get());
    auto* source = component.NewPropertyMap();
    for (const int32_t property : { 9, 10, 200, 401, 402 })
        source->AddProperty (AAX_EProperty (property), property * 2);

    const auto* duplicate = component.DuplicatePropertyMap (source);
    ASSERT_NE (duplicate, nullptr);
    // The duplicate is a new map, not the source handed back.
    ASSERT_NE (duplicate, source);

    // Looks up the host map behind the duplicate, so the check reads what the host received rather
    // than the proxy.
    auto* hostMap = HostObjectBase::FromUnknownAs<HostPropertyMap> (duplicate->GetIUnknown());
    ASSERT_NE (hostMap, nullptr);
    EXPECT_EQ (hostMap->Properties(), (std::map<int32_t, AAX_CPropertyValue> { { 10, 20 }, { 200, 400 }, { 401, 802 } }));
}

// One Velmora instance through its life in the host stand-in: creation,
// initialisation with every version of the host's interfaces, its
// parameters, release and unloading.

#include "AAX_IParameter.h"
#include "HostString.h"
#include "VelmoraHostFixture.h"

#include <limits>
#include <set>

namespace
{
// The nine processor parameter IDs in the order the instance must register them after the master
// bypass; the naming test pairs each entry by index with its display name, so both lists must keep
// the same length and order.
const std::vector<std::string> processorParameterIDs { "overallGainKnob", "diffusionAmountKnob", "modulationAmp",
                                                       "preDelayKnobValue", "reverbTimeKnob", "hpfFrequency",
                                                       "lpfFrequency", "bitDepthKnobValue", "wetKnobValue" };

// A failed lookup is recorded as a test failure tagged with the ID, and whatever text the string
// then holds is still returned, so the caller's comparison runs too.
std::string NameOf (const AAX_IACFEffectParameters& parameters, const char* id)
{
    HostString name;
    EXPECT_EQ (parameters.GetParameterName (id, &name), resultSuccess) << id;
    return name.Text();
}
} // namespace

using VelmoraInstance = VelmoraHost;

TEST_F (VelmoraInstance, RegistersTheMasterBypassFirstThenTheProcessorsParametersInOrder)
{
    const auto instance = Instantiate();
    auto expected = processorParameterIDs;
    // With the bypass in front the expected list holds ten IDs; the same list, as a set, is later
    // compared with the automation delegate's registrations.
    expected.insert (expected.begin(), "MasterBypassID");
    EXPECT_EQ (instance->ParameterIDs(), expected);

    const auto& parameters = instance->Parameters();
    HostString bypassID;
    EXPECT_EQ (parameters.GetMasterBypassParameter (&bypassID), resultSuccess);
    EXPECT_EQ (bypassID.Text(), "MasterBypassID");
    EXPECT_EQ (NameOf (parameters, "MasterBypassID"), "Master Bypass");

    int32_t steps = 0;
    AAX_EParameterType type = continuousParameter;
    EXPECT_EQ (parameters.GetParameterNumberOfSteps ("MasterBypassID", &steps), resultSuccess);
    EXPECT_EQ (parameters.GetParameterType ("MasterBypassID", &type), resultSuccess);
    // The bypass is a two-step discrete parameter, while every processor parameter below must be
    // continuous and automatable.
    EXPECT_EQ (steps, 2);
    EXPECT_EQ (type, discreteParameter);

    const std::vector<std::string> names { "Gain", "Diffusion", "Modulation", "Pre-Delay", "Time",
                                           "HPF Freq", "LPF Freq", "Bit Depth", "Dry/Wet" };
    for (size_t i = 0; i < processorParameterIDs.size(); ++i)
    {
        const auto id = processorParameterIDs[i].c_str();
        AAX_CBoolean automatable = 0;
        EXPECT_EQ (NameOf (parameters, id), names[i]);
        EXPECT_EQ (parameters.GetParameterIsAutomatable (id, &automatable), resultSuccess);
        EXPECT_EQ (parameters.GetParameterType (id, &type), resultSuccess);
        EXPECT_EQ (automatable, 1) << id;
        EXPECT_EQ (type, continuousParameter) << id;
    }

    // The delegate reports its registrations as a set, so order is dropped and only the membership
    // of all ten IDs is compared.
    const std::set<std::string> allIDs (expected.begin(), expected.end());
    EXPECT_EQ (instance->Services().AutomationDelegate().RegisteredParameters(), allIDs);
}

TEST_F (VelmoraInstance, ShowsTheProcessorsTextsAndRefusesTextsOutsideARange)
{
    const auto instance = Instantiate();
    const auto& parameters = instance->Parameters();

    HostString text;
    // The texts are parsed as doubles, so the checks hold the values (wet starting at 100, a
    // normalized 0 for the high-pass showing 20) without depending on the exact number formatting.
    EXPECT_EQ (parameters.GetParameterValueString ("wetKnobValue", &text, 32), resultSuccess);
    EXPECT_EQ (juce::String (text.Get()).getDoubleValue(), 100.0);
    EXPECT_EQ (parameters.GetParameterStringFromValue ("hpfFrequency", 0.0, &text, 32), resultSuccess);
    EXPECT_EQ (juce::String (text.Get()).getDoubleValue(), 20.0);
    EXPECT_EQ (parameters.GetParameterStringFromValue ("MasterBypassID", 1.0, &text, 32), resultSuccess);
    EXPECT_EQ (text.Text(), "on");

    HostString name;
    // A length of 3 cuts the display name "Pre-Delay" to its first three characters.
    EXPECT_EQ (parameters.GetParameterNameOfLength ("preDelayKnobValue", &name, 3), resultSuccess);
    EXPECT_EQ (name.Text(), "Pre");

    struct Case { const char* id; const char* text; AAX_Result result; double value; };
    // Surrounding spaces are accepted, but units, trailing letters, hex, numbers outside the range
    // and words are refused; a failed case expects the out value to stay at -1. Wet text "50"
    // gives 0.5, so 0..100 maps onto 0..1, and " 510 " for the high-pass also gives 0.5.
    const Case cases[] = {
        { "wetKnobValue", "50", resultSuccess, 0.5 },
        { "hpfFrequency", " 510 ", resultSuccess, 0.5 },
        { "hpfFrequency", " 510 Hz", resultBadArgument, -1.0 },
        { "wetKnobValue", "40abc", resultBadArgument, -1.0 },
        { "wetKnobValue", "0x20", resultBadArgument, -1.0 },
        { "preDelayKnobValue", "0.05s", resultBadArgument, -1.0 },
        { "wetKnobValue", "150", resultBadArgument, -1.0 },
        { "wetKnobValue", "-1", resultBadArgument, -1.0 },
        { "wetKnobValue", "loud", resultBadArgument, -1.0 },
        { "MasterBypassID", "on", resultSuccess, 1.0 },
        { "noSuchParameter", "1", resultUnknownParameterID, -1.0 },
    };
    for (const auto& c : cases)
    {
        // Starts at -1, so a call that fails without writing matches the case's -1.0.
        double value = -1.0;
        EXPECT_EQ (parameters.GetParameterValueFromString (c.id, &value, HostString (c.text)), c.result)
            << c.id << " = " << c.text;
        EXPECT_NEAR (value, c.value, 1e-6) << c.id << " = " << c.text;
    }
}

TEST_F (VelmoraInstance, ReadsBackTheTextItShowsForEveryParameter)
{
    const auto instance = Instantiate();
    const auto& parameters = instance->Parameters();

    // Each normalized value is turned into the text the instance shows, then parsed back, and must
    // come back within 1e-6 for every registered ID.
    for (const auto& id : instance->ParameterIDs())
        for (const double normalized : { 0.0, 0.37, 1.0 })
        {
            HostString text;
            ASSERT_EQ (parameters.GetParameterStringFromValue (id.c_str(), normalized, &text, 32), resultSuccess) << id;
            double value = -1.0;
            EXPECT_EQ (parameters.GetParameterValueFromString (id.c_str(), &value, text), resultSuccess)
                << id << " = \"" << text.Text() << '"';
            // The bypass has two steps, so any positive normalized value shows as on and reads
            // back as 1; only for the bypass does 0.37 return as 1.0.
            EXPECT_NEAR (value, id == "MasterBypassID" && normalized > 0.0 ? 1.0 : normalized, 1e-6)
                << id << " = \"" << text.Text() << '"';
        }
}

TEST_F (VelmoraInstance, InitialisesWithEveryVersionOfTheHostsInterfaces)
{
    // Three controller versions times two transport versions gives six instances, each of which
    // must register all ten parameters and pass audio.
    for (int controllerVersion = 1; controllerVersion <= 3; ++controllerVersion)
        for (int transportVersion = 1; transportVersion <= 2; ++transportVersion)
        {
            auto settings = Settings();
            settings.controllerVersion = controllerVersion;
            settings.transportVersion = transportVersion;
            const auto instance = Instantiate (settings);
            EXPECT_EQ (instance->ParameterIDs().size(), 10u)
                << "controller " << controllerVersion << ", transport " << transportVersion;

            // A two-channel impulse of 4800 frames, processed in blocks of 512, must produce
            // output that is not silent over those frames.
            const auto output = Render (*instance, Impulse (2, 4800), 512);
            EXPECT_GT (output.getMagnitude (0, 4800), 0.0f) << "controller " << controllerVersion;
        }
}

TEST_F (VelmoraInstance, RefusesAHostWithoutAUsableSetting)
{
    // Each copy of the settings is broken in one way; the first two still construct an instance
    // whose initialisation reports the error, while the stem-format one cannot be constructed at
    // all.
    auto noController = Settings();
    noController.controllerVersion = 0;
    auto noRate = Settings();
    noRate.context.sampleRate = 0.0f;
    auto monoToStereo = Settings();
    monoToStereo.context.inputStemFormat = AAX_eStemFormat_Mono;

    struct Case { const char* what; HostInstanceSettings settings; AAX_Result result; };
    const Case cases[] = { { "no controller", noController, resultNullObject },
                           { "no sample rate", noRate, resultBadArgument } };

    for (const auto& c : cases)
    {
        // Construction runs initialisation and keeps its result for the check below.
        HostEffectInstance instance (session->Effect(), c.settings);
        EXPECT_EQ (instance.InitializeResult(), c.result) << c.what;

        // Still safe to drive and to release.
        float samples[16] = { 1.0f };
        // Input and output share one buffer; processing after a failed initialisation must return
        // normally, and release must still leave the host services without plug-in references.
        float* channels[2] = { samples, samples };
        instance.Process (channels, channels, 16);
        EXPECT_EQ (instance.Release(), resultSuccess) << c.what;
        EXPECT_EQ (instance.Services().PluginReferences(), 0u) << c.what;
    }

    // With mono input and the settings' output format there is no matching component, so
    // construction throws instead of yielding an instance.
    EXPECT_THROW (HostEffectInstance (session->Effect(), monoToStereo), std::runtime_error)
        << "the plug-in describes no mono-to-stereo component";
}

TEST_F (VelmoraInstance, CountsItsLiveInstancesAndLeavesNoHostReferenceBehind)
{
    auto first = Instantiate();
    auto second = Instantiate (Settings (1));
    // CanUnloadNow answers the number of live instances here, and must fall by one with each
    // release.
    EXPECT_EQ (session->CanUnloadNow(), 2);

    // Taken before release so the services can be inspected after the instance has let go of them.
    const auto& services = second->Services();
    EXPECT_EQ (second->Release(), resultSuccess);
    EXPECT_EQ (services.PluginReferences(), 0u);
    EXPECT_TRUE (services.AutomationDelegate().RegisteredParameters().empty()) << "every parameter unregistered";
    EXPECT_EQ (session->CanUnloadNow(), 1);

    // Resetting the pointer ends the first instance, which must bring the count to zero.
    first.reset();
    EXPECT_EQ (session->CanUnloadNow(), 0);
}

TEST_F (VelmoraInstance, LetsGoOfTheHostWhenReleasedWithoutUninitialize)
{
    // The parameters object is built straight from the effect's creation proc, not through the
    // fixture, so the test alone decides how often it is initialised and when it is released.
    const auto create = reinterpret_cast<AAX_CCreateObjectProc> (
        session->Effect().FindProcPtr (AAX_ProcPtrID_CreateEffectParameters));
    ASSERT_NE (create, nullptr);

    const auto services = MakeHostObject<HostInstanceServices> (Settings());
    IACFUnknown* unknown = create();
    ASSERT_NE (unknown, nullptr);
    void* interface = nullptr;
    // The creation reference is dropped after the query, leaving the queried interface as the only
    // reference.
    ASSERT_EQ (unknown->QueryInterface (IID_IAAXEffectParametersV1, &interface), resultSuccess);
    unknown->Release();
    auto* parameters = static_cast<AAX_IACFEffectParameters*> (interface);

    // Initialised twice, then released: neither set of proxies may stay behind.
    EXPECT_EQ (parameters->Initialize (services.Get()), resultSuccess);
    // A second Initialize on the same object must not add registrations: the delegate still holds
    // ten IDs.
    EXPECT_EQ (parameters->Initialize (services.Get()), resultSuccess);
    EXPECT_EQ (services->AutomationDelegate().RegisteredParameters().size(), 10u);
    EXPECT_GT (services->PluginReferences(), 0u);
    EXPECT_EQ (session->CanUnloadNow(), 1);

    // Release without Uninitialize must by itself drop every host reference, unregister all
    // parameters and end the live instance.
    parameters->Release();
    EXPECT_EQ (services->PluginReferences(), 0u);
    EXPECT_TRUE (services->AutomationDelegate().RegisteredParameters().empty());
    EXPECT_EQ (session->CanUnloadNow(), 0);
}

TEST_F (VelmoraInstance, KeepsValuesThatAreNotFiniteAwayFromTheProcessor)
{
    const auto instance = Instantiate();
    auto& parameters = instance->Parameters();
    // A finite value first, so the checks below can see it survive unchanged.
    instance->Automate ("wetKnobValue", 0.3);

    // NaN and infinity go in through automation, an absolute set and a relative set; after each,
    // the stored value must still equal 0.3 as it comes back after passing through a float.
    for (const double bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        instance->Automate ("wetKnobValue", bad);
        parameters.SetParameterNormalizedValue ("wetKnobValue", bad);
        parameters.SetParameterNormalizedRelative ("wetKnobValue", bad);
        EXPECT_EQ (instance->NormalizedValue ("wetKnobValue"), double (0.3f)) << bad;
    }
}

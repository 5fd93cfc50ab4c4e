// The effect-parameters base: its life cycle with the host's proxies, its
// parameter operations and its notifications.

#include "AAX_CPacketHandler.h"
#include "AAX_IACFEffectGUI.h"
#include "AAX_IController.h"
#include "AAX_ITransport.h"
#include "HostString.h"
#include "TestEffect.h"

#include <algorithm>
#include <limits>

namespace
{
// Used with infinity in the non-finite test, so that both kinds of non-finite double are sent
// through every setter.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Adds exactly two parameters: the master bypass at index 0 and "gain" at index 1, defaulting to
// 0.5. Later tests rely on this order when they expect index 1 for gain, treat index 2 as unknown,
// and expect two registered parameters.
void AddBypassAndGain (TestEffect& effect)
{
    effect.Add (TestEffect::Bool (cDefaultMasterBypassID));
    effect.Add (TestEffect::Float ("gain", 0.5f, "Gain"));
}

// rfind with a start position of 0 can only match at position 0, so this counts the log entries
// that begin with the prefix.
size_t CountOf (const CallLog& calls, const std::string& prefix)
{
    const auto entries = calls.Entries();
    return size_t (std::count_if (entries.begin(), entries.end(),
                                  [&] (const std::string& line) { return line.rfind (prefix, 0) == 0; }));
}
} // namespace

using EffectParameters = ConnectedEffect;

// The host's AddRef sets the count to one. Each successful query adds a reference, and the loop
// releases it back to one, so the final Release must report zero and delete the object.
TEST (EffectParametersObject, AnswersItsThreeInterfaceVersions)
{
    auto* effect = new TestEffect();
    // Taken after construction, so deleting the effect must leave the count one lower.
    const auto liveObjects = CACFUnknown::GetActiveObjectCount();
    effect->AddRef(); // the host's reference

    for (const auto& iid : { IID_IAAXEffectParametersV1, IID_IAAXEffectParametersV2, IID_IAAXEffectParametersV3 })
    {
        void* out = nullptr;
        EXPECT_EQ (effect->QueryInterface (iid, &out), resultSuccess);
        EXPECT_EQ (out, static_cast<AAX_IACFEffectParameters_V3*> (effect));
        EXPECT_EQ (effect->Release(), 1u);
    }

    // Set to a non-null value first, so the refused query is seen to clear the output rather than
    // leave it untouched.
    void* out = effect;
    EXPECT_EQ (effect->QueryInterface (IID_IAAXEffectGUIV1, &out), resultNoInterface);
    EXPECT_EQ (out, nullptr);
    EXPECT_EQ (effect->Release(), 0u);
    EXPECT_EQ (CACFUnknown::GetActiveObjectCount(), liveObjects - 1) << "deleted by its last release";
}

TEST_F (EffectParameters, UninitializeLeavesNothingThatPointsAtTheGoneProxies)
{
    Connect ([] (TestEffect& e) {
        AddBypassAndGain (e);
        // Registers the bypass parameter for packet 3 with the single-value generator, so a dirty
        // bypass produces exactly one PostPacket on the next GenerateCoefficients.
        const AAX_CPacketHandler<AAX_CPacketDispatcher> handler (&e.Dispatcher(), &AAX_CPacketDispatcher::GenerateSingleValuePacket);
        e.Dispatcher().RegisterPacket (cDefaultMasterBypassID, 3, &handler);
    });
    ASSERT_EQ (initializeResult, resultSuccess);
    EXPECT_NE (effect->Controller(), nullptr);
    EXPECT_NE (effect->Transport(), nullptr);

    // The first pass posts the registered packet once, which gives the count of 1 that is checked
    // again after Uninitialize.
    EXPECT_EQ (effect->GenerateCoefficients(), resultSuccess);
    EXPECT_EQ (CountOf (services->Controller().Calls(), "PostPacket"), 1u);

    // Marks the bypass packet dirty before Uninitialize, so the later GenerateCoefficients has
    // something it could post.
    EXPECT_EQ (effect->UpdateParameterNormalizedValue (cDefaultMasterBypassID, 1.0, AAX_eUpdateSource_Parameter), resultSuccess);
    EXPECT_EQ (effect->Uninitialize(), resultSuccess);
    EXPECT_EQ (effect->Controller(), nullptr);
    EXPECT_EQ (effect->Transport(), nullptr);
    // Every reference the effect took on the host's proxies has been released.
    EXPECT_EQ (services->PluginReferences(), 0u);
    EXPECT_TRUE (services->AutomationDelegate().RegisteredParameters().empty());

    // The packet is still dirty, but there is no controller to post it to.
    EXPECT_EQ (effect->GenerateCoefficients(), resultSuccess);
    EXPECT_EQ (CountOf (services->Controller().Calls(), "PostPacket"), 1u);

    // Parameters added now get no delegate.
    effect->Add (TestEffect::Float ("late", 0.5f));
    // With no automation delegate, the value is applied directly, as the readback of 0.25 shows.
    effect->SetParameterNormalizedValue ("late", 0.25);
    EXPECT_FLOAT_EQ (effect->FloatValue ("late"), 0.25f);
}

TEST_F (EffectParameters, ReleasedWithoutUninitializeOrInitialisedTwiceKeepsNoProxy)
{
    Connect (AddBypassAndGain);
    // Initialize is called a second time on an already initialised effect. The checks expect two
    // registrations and three controller references, not four and six.
    EXPECT_EQ (effect->Initialize (services.Get()), resultSuccess);
    EXPECT_EQ (services->AutomationDelegate().RegisteredParameters().size(), 2u);
    EXPECT_EQ (services->Controller().PluginReferenceCount(), 3u) << "one proxy's three versions, not two proxies'";

    // Snapshot of the call count, so the extra calls measured afterwards come from the destructor
    // alone.
    const auto calls = services->AutomationDelegate().Calls().Size();
    effect.reset(); // no Uninitialize: the destructor tears down
    EXPECT_EQ (services->PluginReferences(), 0u);
    // One unregister call for each of the two parameters.
    EXPECT_EQ (services->AutomationDelegate().Calls().Size(), calls + 2) << "both parameters unregistered first";
}

TEST_F (EffectParameters, AFailingEffectInitIsAnsweredAndKeepsTheProxiesUntilUninitialize)
{
    // The second argument is the result the effect's own init returns. Initialize passes it back,
    // yet the proxies stay until Uninitialize.
    Connect (AddBypassAndGain, resultUnsupported);
    EXPECT_EQ (initializeResult, resultUnsupported);
    EXPECT_NE (effect->Controller(), nullptr);
    EXPECT_EQ (effect->Uninitialize(), resultSuccess);
    EXPECT_EQ (services->PluginReferences(), 0u);
}

TEST_F (EffectParameters, SetsAndUpdatesRelativeValuesWithinZeroAndOne)
{
    Connect (AddBypassAndGain);

    struct Case { double start, delta, expected; };
    // Results are clamped to [0, 1]: 0.9 + 0.3 gives 1.0, 0.9 - 2.0 gives 0.0, and 0.5 + 0.25
    // gives 0.75 unchanged.
    for (const auto& c : { Case { 0.9, 0.3, 1.0 }, Case { 0.9, -2.0, 0.0 }, Case { 0.5, 0.25, 0.75 } })
    {
        effect->SetParameterNormalizedValue ("gain", c.start);
        EXPECT_EQ (effect->SetParameterNormalizedRelative ("gain", c.delta), resultSuccess);
        EXPECT_FLOAT_EQ (effect->FloatValue ("gain"), float (c.expected)) << c.start << " + " << c.delta;

        // Resets the start value, so the Update path begins where the Set path did, not from the
        // Set path's result.
        effect->SetParameterNormalizedValue ("gain", c.start);
        EXPECT_EQ (effect->UpdateParameterNormalizedRelative ("gain", c.delta), resultSuccess);
        EXPECT_FLOAT_EQ (effect->FloatValue ("gain"), float (c.expected)) << c.start << " + " << c.delta;
    }

    EXPECT_EQ (effect->SetParameterNormalizedRelative ("nothing", 0.1), resultUnknownParameterID);
}

TEST_F (EffectParameters, ChoosesTheLongestLineOfANameThatFits)
{
    Connect ([] (TestEffect& e) { e.Add (TestEffect::Float ("two", 0.0f, "abcd\nef")); });

    struct Case { int32_t length; const char* expected; };
    // The name "abcd\nef" has lines of 4 and 2 characters. With length 3 only "ef" fits, with 10
    // the longer "abcd" wins, with 1 nothing fits and "a" is expected, and with 0 the text is
    // empty.
    for (const auto& c : { Case { 3, "ef" }, Case { 10, "abcd" }, Case { 1, "a" }, Case { 0, "" } })
    {
        HostString name ("unchanged");
        EXPECT_EQ (effect->GetParameterNameOfLength ("two", &name, c.length), resultSuccess);
        EXPECT_EQ (name.Text(), c.expected) << "length " << c.length;
    }

    HostString name ("unchanged");
    // An unknown ID still succeeds, with empty text. Only a null output is refused.
    EXPECT_EQ (effect->GetParameterNameOfLength ("nothing", &name, 5), resultSuccess);
    EXPECT_EQ (name.Text(), "");
    EXPECT_EQ (effect->GetParameterNameOfLength ("two", nullptr, 5), resultBadArgument);
}

TEST_F (EffectParameters, AnswersForUnknownParametersAsEachOperationSays)
{
    Connect (AddBypassAndGain);
    // Each output starts at a value the operation should replace, so the checks show what each one
    // writes on failure: empty text, a flag of 0, an index of -1, a null parameter.
    HostString text ("unchanged");
    double value = 0.5;
    int32_t number = 7;
    AAX_CBoolean flag = 1;
    // Points at a real parameter, so the failed lookup is seen to reset it to null.
    AAX_IParameter* parameter = &effect->Parameter ("gain");

    EXPECT_EQ (effect->GetParameterName ("nothing", &text), resultSuccess);
    EXPECT_EQ (text.Text(), "");
    text.Set ("unchanged");
    // Index 2 is one past the bypass (0) and gain (1).
    EXPECT_EQ (effect->GetParameterIDFromIndex (2, &text), resultUnknownParameterID);
    EXPECT_EQ (text.Text(), "");
    EXPECT_EQ (effect->GetParameterIsAutomatable ("nothing", &flag), resultUnknownParameterID);
    EXPECT_EQ (flag, 0);
    EXPECT_EQ (effect->GetParameterIndex ("nothing", &number), resultUnknownParameterID);
    EXPECT_EQ (number, -1);
    EXPECT_EQ (effect->GetParameter ("nothing", &parameter), resultUnknownParameterID);
    EXPECT_EQ (parameter, nullptr);
    EXPECT_EQ (effect->GetParameterNormalizedValue ("nothing", &value), resultUnknownParameterID);
    EXPECT_EQ (effect->SetParameterNormalizedValue ("nothing", 0.1), resultUnknownParameterID);
    EXPECT_EQ (effect->UpdateParameterNormalizedValue ("nothing", 0.1, AAX_eUpdateSource_Parameter), resultUnknownParameterID);
    EXPECT_EQ (effect->TouchParameter ("nothing"), resultUnknownParameterID);
    EXPECT_EQ (effect->GetParameterValueFromString ("nothing", &value, HostString ("1")), resultUnknownParameterID);
    // Touching an unknown parameter is answered with success, unlike TouchParameter above.
    EXPECT_EQ (effect->UpdateParameterTouch ("nothing", 1), resultSuccess);
    EXPECT_EQ (effect->GetParameterValueInfo ("gain", 0, &number), resultUnsupported);
    EXPECT_EQ (number, 0);

    EXPECT_EQ (effect->GetParameterIndex ("gain", &number), resultSuccess);
    EXPECT_EQ (number, 1);
    // "1.5" lies outside gain's range, so the call fails and value keeps its 0.5.
    EXPECT_EQ (effect->GetParameterValueFromString ("gain", &value, HostString ("1.5")), resultBadArgument);
    EXPECT_EQ (value, 0.5) << "out of range: the output is left alone";
}

TEST_F (EffectParameters, CountsTheHostsUpdates)
{
    Connect (AddBypassAndGain);
    int32_t before = -1, after = -1;
    // Only the difference between the two counts is checked, so changes made during Connect do not
    // matter.
    effect->GetNumberOfChanges (&before);
    effect->SetParameterNormalizedValue ("gain", 0.1); // answered by the host with an update
    effect->UpdateParameterNormalizedValue (cDefaultMasterBypassID, 1.0, AAX_eUpdateSource_Parameter);
    effect->GetNumberOfChanges (&after);
    EXPECT_EQ (after - before, 2);
}

TEST_F (EffectParameters, TakesThePreviewStateOnlyFromAFullFlag)
{
    Connect ([] (TestEffect& e) { e.Add (TestEffect::Bool ("PreviewID")); });
    const auto preview = AAX_FourCharCode ("ASPv");
    const int32_t on = 1;

    struct Case { const void* data; uint32_t size; bool expected; };
    // The cases run in order on the same parameter. The null pointer and the 2-byte payload must
    // leave it false, and only the full 4-byte flag turns it on.
    const Case cases[] = { { nullptr, 4, false }, { &on, 2, false }, { &on, 4, true } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (effect->NotificationReceived (preview, c.data, c.size), resultSuccess);
        // Starts opposite to the expected value, so a passing check shows GetValueAsBool wrote it.
        bool value = ! c.expected;
        effect->Parameter ("PreviewID").GetValueAsBool (&value);
        EXPECT_EQ (value, c.expected) << c.size << " bytes";
    }
}

TEST_F (EffectParameters, IgnoresThePreviewWithoutAPreviewParameter)
{
    Connect (AddBypassAndGain);
    const int32_t on = 1;
    EXPECT_EQ (effect->NotificationReceived (AAX_FourCharCode ("ASPv"), &on, 4), resultSuccess);
    // The preview notification succeeds but touches nothing. Gain stays at its default of 0.5.
    EXPECT_FLOAT_EQ (effect->FloatValue ("gain"), 0.5f);
}

TEST_F (EffectParameters, ZeroesFieldDataAndIgnoresAMissingField)
{
    Connect (AddBypassAndGain);
    uint8_t data[6] = { 1, 2, 3, 4, 5, 6 };
    // Zeroes the first 5 of the 6 bytes, leaving the sixth as 6. The first argument is the field
    // index.
    EXPECT_EQ (effect->ResetFieldData (4, data, 5), resultSuccess);
    EXPECT_EQ (std::vector<uint8_t> (data, data + 6), (std::vector<uint8_t> { 0, 0, 0, 0, 0, 6 }));
    // A null field is accepted and answered with success.
    EXPECT_EQ (effect->ResetFieldData (4, nullptr, 5), resultSuccess);
}

TEST_F (EffectParameters, NeverLetsANonFiniteValueReachAParameter)
{
    Connect (AddBypassAndGain);
    // Each non-finite value goes through all four setters, and gain must still hold its default of
    // 0.5 after them.
    for (const double bad : { notANumber, std::numeric_limits<double>::infinity() })
    {
        effect->SetParameterNormalizedValue ("gain", bad);
        effect->UpdateParameterNormalizedValue ("gain", bad, AAX_eUpdateSource_Parameter);
        effect->SetParameterNormalizedRelative ("gain", bad);
        effect->UpdateParameterNormalizedRelative ("gain", bad);
        EXPECT_FLOAT_EQ (effect->FloatValue ("gain"), 0.5f) << bad;
    }
}

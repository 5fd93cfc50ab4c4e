/*
 * Tests a typed parameter that holds its value through a taper, shows it through a display
 * delegate and reaches the host through an automation delegate. With a delegate attached, value
 * changes are only requests (touch, set, release), and the value changes when the host's answer
 * arrives through UpdateNormalizedValue, which also reports the new current value. Without a
 * delegate, changes apply at once. The recorder logs each delegate call as a string, and take
 * drains it. Other tests cover steps, shortened names, text conversion, type-checked accessors,
 * and replacing the taper or display.
 */
#include "AAX_CBinaryDisplayDelegate.h"
#include "AAX_CBinaryTaperDelegate.h"
#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CParameter.h"
#include "AAX_VAutomationDelegate.h"
#include "AutomationDelegateRecorder.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace
{
using Calls = AutomationDelegateRecorder::Calls;

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Builds a float parameter with a linear taper from minValue to maxValue and a three-decimal
// number display. Callers vary the default and the range to reach the clamping and empty-range
// cases.
std::unique_ptr<AAX_CParameter<float>> makeFloat (const char* id = "gain", float defaultValue = 0.5f,
                                                  float minValue = 0.0f, float maxValue = 1.0f)
{
    return std::make_unique<AAX_CParameter<float>> (id, AAX_CString ("Gain"), defaultValue,
                                                    AAX_CLinearTaperDelegate<float, 0> (minValue, maxValue),
                                                    AAX_CNumberDisplayDelegate<float, 3u, 0u>(), true);
}

// The bypass uses the binary taper and displays false as "bypass" and true as "on".
std::unique_ptr<AAX_CParameter<bool>> makeBypass()
{
    return std::make_unique<AAX_CParameter<bool>> (cDefaultMasterBypassID, AAX_CString ("Master Bypass"), false,
                                                   AAX_CBinaryTaperDelegate<bool>(),
                                                   AAX_CBinaryDisplayDelegate<bool> ("bypass", "on"), true);
}

// Starts at -1 so that a failed read, which also fails the EXPECT, is not mistaken for a stored
// value.
float valueOf (const AAX_IParameter& parameter)
{
    float value = -1.0f;
    EXPECT_TRUE (parameter.GetValueAsFloat (&value));
    return value;
}

// Returns the display text; a failed read adds a test failure.
std::string textOf (const AAX_IParameter& parameter)
{
    AAX_CString text;
    EXPECT_TRUE (parameter.GetValueString (&text));
    return text.Get();
}

// A float parameter with the host's automation delegate, as the manager leaves it.
class AutomatedParameter : public testing::Test
{
protected:
    // Attaching the delegate registers the parameter with it; the constructor checks that call and
    // drains it.
    AutomatedParameter()
    {
        parameter->SetAutomationDelegate (&host);
        EXPECT_EQ (host.take(), Calls { "register gain" });
    }

    // Declared before the parameter, so it outlives it and records the unregister on destruction.
    AutomationDelegateRecorder host;
    std::unique_ptr<AAX_CParameter<float>> parameter = makeFloat();
};
} // namespace

// Besides the description, the default passes through the taper: 3.0 on a 0 to 1 taper reads back
// as 1.
TEST (ParameterTest, StartsAtItsDefaultWithItsDescription)
{
    const auto gain = makeFloat ("gain", 0.25f);
    EXPECT_STREQ (gain->Identifier(), "gain");
    EXPECT_STREQ (gain->Name().Get(), "Gain");
    EXPECT_TRUE (gain->Automatable());
    EXPECT_EQ (valueOf (*gain), 0.25f);
    EXPECT_EQ (gain->GetNormalizedDefaultValue(), 0.25);
    EXPECT_EQ (gain->GetNumberOfSteps(), 128u);
    EXPECT_EQ (gain->GetType(), continuousParameter);
    EXPECT_EQ (gain->GetOrientation(), 0);

    const auto outOfRange = makeFloat ("x", 3.0f);
    EXPECT_EQ (valueOf (*outOfRange), 1.0f) << "the default passes through the taper";

    const auto longID = makeFloat ("0123456789012345678901234567890123456789");
    EXPECT_STREQ (longID->Identifier(), "0123456789012345678901234567890") << "IDs keep their first 31 bytes";
}

// As a float, 0.3 is 0.30000001192092896, which the set request carries, while the update passes
// the double 0.3 through unchanged. SetValue, SetToDefaultValue and SetStepValue also go out as
// touch, set, release requests. Step 127 of 128 is normalized 1.
TEST_F (AutomatedParameter, ChangeRequestsGoThroughTheHostAndTheAnswerApplies)
{
    parameter->SetNormalizedValue (0.3);
    EXPECT_EQ (host.take(), (Calls { "touch gain", "set gain 0.30000001192092896", "release gain" }))
        << "the request carries 0.3 as the float taper holds it";
    EXPECT_EQ (valueOf (*parameter), 0.5f) << "a request alone changes nothing";

    parameter->UpdateNormalizedValue (0.3);
    EXPECT_EQ (valueOf (*parameter), 0.3f);
    EXPECT_EQ (host.take(), Calls { "current gain 0.29999999999999999" }) << "the current value as received";

    parameter->UpdateNormalizedValue (0.3);
    EXPECT_TRUE (host.take().empty()) << "an unchanged value is neither stored nor reported";

    parameter->SetValue (0.75f);
    parameter->SetToDefaultValue();
    parameter->SetStepValue (127);
    EXPECT_EQ (host.take(), (Calls { "touch gain", "set gain 0.75", "release gain",
                                     "touch gain", "set gain 0.5", "release gain",
                                     "touch gain", "set gain 1", "release gain" }));
}

// Even when the delegate fails every call, a set is not applied locally; only
// UpdateNormalizedValue changes the value.
TEST (ParameterTest, AHostWithoutAutomationStillOnlyAppliesItsAnswers)
{
    AAX_VAutomationDelegate missingHost (nullptr); // answers every call with resultNullObject
    const auto gain = makeFloat();
    gain->SetAutomationDelegate (&missingHost);

    gain->SetNormalizedValue (0.8);
    EXPECT_EQ (valueOf (*gain), 0.5f) << "the request went to the delegate, whatever it answered";

    gain->UpdateNormalizedValue (0.8);
    EXPECT_EQ (valueOf (*gain), 0.8f);
}

// Switching delegates unregisters from the old one and registers with the new one, and attaching
// nullptr only unregisters. The take after re-attaching drains everything so far, so only the
// unregister from destruction remains.
TEST_F (AutomatedParameter, TouchReleaseAndRegistrationFollowTheDelegate)
{
    parameter->Touch();
    parameter->Release();
    EXPECT_EQ (host.take(), (Calls { "touch gain", "release gain" }));

    AutomationDelegateRecorder other;
    parameter->SetAutomationDelegate (&other);
    EXPECT_EQ (host.take(), Calls { "unregister gain" });
    EXPECT_EQ (other.take(), Calls { "register gain" });

    parameter->SetAutomationDelegate (nullptr);
    EXPECT_EQ (other.take(), Calls { "unregister gain" });
    parameter->Touch();
    parameter->SetAutomationDelegate (&other);
    other.take();

    parameter.reset();
    EXPECT_EQ (other.take(), Calls { "unregister gain" }) << "destruction unregisters";
}

// With no delegate, SetNormalizedValue stores 0.7 directly.
TEST (ParameterTest, WithoutADelegateChangesApplyAtOnceEvenWhenUnchanged)
{
    AutomationDelegateRecorder host; // outlives the parameter, which unregisters from it
    const auto gain = makeFloat();
    gain->SetNormalizedValue (0.7);
    EXPECT_EQ (valueOf (*gain), 0.7f);

    // The forced update was used up: attached now, an unchanged update stays silent.
    gain->SetAutomationDelegate (&host);
    host.take();
    gain->UpdateNormalizedValue (0.7);
    EXPECT_TRUE (host.take().empty());

    // Once a delegate is attached, changes become requests again.
    gain->SetValueWithFloat (0.25f);
    EXPECT_EQ (host.take(), (Calls { "touch gain", "set gain 0.25", "release gain" }));
}

// NaN and both infinities are dropped by the normalized setters and by text conversion, with no
// host call. The bypass check shows that a NaN cannot switch a bool parameter either.
TEST_F (AutomatedParameter, NormalizedValuesThatAreNotFiniteNeverArrive)
{
    for (const double bad : { notANumber, infinity, -infinity })
    {
        parameter->UpdateNormalizedValue (bad);
        parameter->SetNormalizedValue (bad);
        parameter->SetNormalizedDefaultValue (bad);
        EXPECT_EQ (valueOf (*parameter), 0.5f) << bad;
        EXPECT_EQ (parameter->GetNormalizedDefaultValue(), 0.5) << bad;
        EXPECT_TRUE (host.take().empty()) << bad;

        AAX_CString text;
        EXPECT_FALSE (parameter->GetStringFromNormalizedValue (bad, text)) << bad;
    }

    const auto bypass = makeBypass();
    bypass->SetValueWithBool (true);
    bypass->SetNormalizedValue (notANumber);
    bypass->UpdateNormalizedValue (notANumber);
    bool on = false;
    EXPECT_TRUE (bypass->GetValueAsBool (&on));
    EXPECT_TRUE (on) << "a NaN must not switch the bypass off";
}

// With 128 steps, the step is the normalized value times 127, rounded. For example, 0.004 gives
// 0.508 and step 1, and 0.5 gives 63.5 and step 64.
TEST (ParameterTest, StepsFollowTheNormalizedValue)
{
    const auto gain = makeFloat();

    struct Case { double normalized; uint32_t step; };
    for (const auto& c : { Case { 1.0, 127 }, Case { 0.004, 1 }, Case { 0.0, 0 }, Case { 0.5, 64 } })
    {
        gain->UpdateNormalizedValue (c.normalized);
        EXPECT_EQ (gain->GetStepValue(), c.step) << "normalized " << c.normalized;
    }

    gain->SetNumberOfSteps (0);
    EXPECT_EQ (gain->GetNumberOfSteps(), 128u) << "0 steps is ignored";

    // With 2 steps, step 5 clamps to the last step, 1, which is normalized 1.
    gain->SetNumberOfSteps (2);
    gain->SetStepValue (5);
    EXPECT_EQ (gain->GetNormalizedValue(), 1.0) << "steps past the last clamp to it";

    // With a single step, the step reads 0 and setting it leaves the normalized value at 1.
    gain->SetNumberOfSteps (1);
    EXPECT_EQ (gain->GetStepValue(), 0u);
    gain->SetStepValue (0);
    EXPECT_EQ (gain->GetNormalizedValue(), 1.0) << "with one step there is nothing to set";

    // An empty range has no normalized position (0/0); the step is then 0, not undefined.
    const auto degenerate = makeFloat ("d", 1.0f, 1.0f, 1.0f);
    EXPECT_EQ (degenerate->GetStepValue(), 0u);
}

// The expected picks are the longest text, among the shortened names and the full name, that fits
// maxLength. When none fits, as for 3, the shortest is picked, and a negative width gives the full
// name.
TEST (ParameterTest, ShortenedNamesFitTheWidthAsked)
{
    const auto parameter = makeFloat();
    parameter->SetName (AAX_CString ("Ten Chars!"));
    EXPECT_STREQ (parameter->ShortenedName (3).Get(), "Ten Chars!") << "no shortened names yet";

    parameter->AddShortenedName (AAX_CString ("Tens"));
    parameter->AddShortenedName (AAX_CString ("Ten Char"));

    struct Case { int32_t maxLength; const char* name; };
    for (const auto& c : { Case { 3, "Tens" }, Case { 6, "Tens" }, Case { 9, "Ten Char" }, Case { 8, "Ten Char" },
                           Case { 10, "Ten Chars!" }, Case { -1, "Ten Chars!" } })
        EXPECT_STREQ (parameter->ShortenedName (c.maxLength).Get(), c.name) << "at most " << c.maxLength;

    parameter->AddShortenedName (AAX_CString ("TenC"));
    EXPECT_STREQ (parameter->ShortenedName (4).Get(), "TenC") << "a text of the same length replaces the earlier";

    parameter->ClearShortenedNames();
    EXPECT_STREQ (parameter->ShortenedName (4).Get(), "Ten Chars!");
}

// Text comes from the three-decimal display, or from a given length: 4 characters give 0.25 and
// 0.12. Parsing text above the range fails yet still writes the clamped value, while non-numbers
// and trailing junk fail without writing anything.
TEST (ParameterTest, ConvertsBetweenValuesAndTexts)
{
    const auto gain = makeFloat ("gain", 0.25f);
    EXPECT_EQ (textOf (*gain), "0.250");

    AAX_CString text;
    EXPECT_TRUE (gain->GetValueString (4, &text));
    EXPECT_STREQ (text.Get(), "0.25");

    AAX_CString out ("stale");
    EXPECT_TRUE (gain->GetValueAsString (&out));
    EXPECT_STREQ (out.Get(), "0.250");
    EXPECT_FALSE (gain->GetValueAsString (nullptr));

    double normalized = -1.0;
    EXPECT_TRUE (gain->GetNormalizedValueFromString (AAX_CString ("0.75"), &normalized));
    EXPECT_EQ (normalized, 0.75);
    EXPECT_FALSE (gain->GetNormalizedValueFromString (AAX_CString ("1.5"), &normalized)) << "above the range";
    EXPECT_EQ (normalized, 1.0) << "the constrained value is still written";
    normalized = -1.0;
    EXPECT_FALSE (gain->GetNormalizedValueFromString (AAX_CString ("loud"), &normalized));
    EXPECT_EQ (normalized, -1.0);

    EXPECT_TRUE (gain->GetStringFromNormalizedValue (0.5, text));
    EXPECT_STREQ (text.Get(), "0.500");
    EXPECT_TRUE (gain->GetStringFromNormalizedValue (0.123456, 4, text));
    EXPECT_STREQ (text.Get(), "0.12");

    EXPECT_TRUE (gain->SetValueFromString (AAX_CString ("0.125")));
    EXPECT_EQ (valueOf (*gain), 0.125f);
    EXPECT_FALSE (gain->SetValueFromString (AAX_CString ("loud")));
    EXPECT_FALSE (gain->SetValueFromString (AAX_CString ("0.75abc"))) << "a number with junk after it";
    EXPECT_EQ (valueOf (*gain), 0.125f);
    EXPECT_TRUE (gain->SetValueWithString (AAX_CString ("0.5")));
    EXPECT_EQ (valueOf (*gain), 0.5f);
}

// The binary display reads back exactly its two texts and refuses "off". A normalized 0.2 already
// displays as "on".
TEST (ParameterTest, BypassShowsAndReadsItsTexts)
{
    const auto bypass = makeBypass();
    EXPECT_STREQ (bypass->Identifier(), "MasterBypassID");
    EXPECT_EQ (textOf (*bypass), "bypass");

    EXPECT_TRUE (bypass->SetValueFromString (AAX_CString ("on")));
    EXPECT_EQ (textOf (*bypass), "on");
    EXPECT_EQ (bypass->GetNormalizedValue(), 1.0);

    double normalized = -1.0;
    EXPECT_TRUE (bypass->GetNormalizedValueFromString (AAX_CString ("bypass"), &normalized));
    EXPECT_EQ (normalized, 0.0);
    EXPECT_FALSE (bypass->GetNormalizedValueFromString (AAX_CString ("off"), &normalized));

    AAX_CString text;
    EXPECT_TRUE (bypass->GetStringFromNormalizedValue (0.2, text));
    EXPECT_STREQ (text.Get(), "on");
}

// A typed accessor answers only for the parameter's own value type and otherwise leaves its output
// untouched. CloneValue takes a snapshot that keeps its own value and answers neither bool nor
// string reads.
TEST (ParameterTest, OnlyTheAccessorsOfTheParametersOwnTypeAnswer)
{
    const auto gain = makeFloat ("gain", 0.5f);
    const auto bypass = makeBypass();

    bool b = true;
    float f = -1.0f;
    int32_t i = -1;
    double d = -1.0;
    EXPECT_FALSE (gain->GetValueAsBool (&b));
    EXPECT_FALSE (gain->GetValueAsInt32 (&i));
    EXPECT_FALSE (gain->GetValueAsDouble (&d));
    EXPECT_FALSE (bypass->GetValueAsFloat (&f));
    EXPECT_TRUE (b);
    EXPECT_EQ (f, -1.0f);
    EXPECT_EQ (i, -1);
    EXPECT_EQ (d, -1.0);

    EXPECT_FALSE (gain->SetValueWithBool (true));
    EXPECT_FALSE (gain->SetValueWithInt32 (1));
    EXPECT_FALSE (gain->SetValueWithDouble (1.0));
    EXPECT_FALSE (bypass->SetValueWithFloat (1.0f));
    EXPECT_EQ (valueOf (*gain), 0.5f);

    EXPECT_TRUE (bypass->SetValueWithBool (true));
    EXPECT_TRUE (bypass->GetValueAsBool (&b));
    EXPECT_TRUE (b);

    const std::unique_ptr<AAX_IParameterValue> snapshot (gain->CloneValue());
    gain->SetValueWithFloat (0.9f);
    EXPECT_STREQ (snapshot->Identifier(), "gain");
    EXPECT_TRUE (snapshot->GetValueAsFloat (&f));
    EXPECT_EQ (f, 0.5f) << "a snapshot keeps the value it was taken with";
    EXPECT_FALSE (snapshot->GetValueAsBool (&b));
    AAX_CString text;
    EXPECT_FALSE (snapshot->GetValueAsString (&text));
}

// Swapping to a 0 to 2 taper with true keeps the real value 0.5, so the host is asked to move to
// normalized 0.25. Swapping to 0 to 1 with false keeps normalized 0.25, so the real value becomes
// 0.25.
TEST_F (AutomatedParameter, ReplacingTheTaperKeepsTheRealOrTheNormalizedValue)
{
    parameter->UpdateNormalizedValue (0.5);
    host.take();

    AAX_CLinearTaperDelegate<float, 0> wider (0.0f, 2.0f);
    parameter->SetTaperDelegate (wider, true);
    EXPECT_EQ (host.take(), (Calls { "touch gain", "set gain 0.25", "release gain" }))
        << "the same real value at its new normalized position";
    parameter->UpdateNormalizedValue (0.25);
    EXPECT_EQ (host.take(), Calls { "current gain 0.25" }) << "reported although the real value is unchanged";
    EXPECT_EQ (valueOf (*parameter), 0.5f);

    AAX_CLinearTaperDelegate<float, 0> narrow (0.0f, 1.0f);
    parameter->SetTaperDelegate (narrow, false);
    EXPECT_EQ (valueOf (*parameter), 0.25f) << "the normalized position stays, the real value follows";
    EXPECT_EQ (host.take(), Calls { "current gain 0.25" });

    AAX_CBinaryTaperDelegate<bool> wrongType;
    parameter->SetTaperDelegate (wrongType, false);
    EXPECT_EQ (valueOf (*parameter), 0.25f) << "a taper of another value type is ignored";
    EXPECT_TRUE (host.take().empty());
}

// A new display of the parameter's own type reports the current value, so the host can fetch the
// new text. A display of another type is ignored and the text stays as it was.
TEST_F (AutomatedParameter, ReplacingTheDisplayLetsTheHostFetchTheNewText)
{
    AAX_CNumberDisplayDelegate<float, 3u, 0u> display;
    parameter->SetDisplayDelegate (display);
    EXPECT_EQ (host.take(), Calls { "current gain 0.5" });

    AAX_CBinaryDisplayDelegate<bool> wrongType ("no", "yes");
    parameter->SetDisplayDelegate (wrongType);
    EXPECT_TRUE (host.take().empty());
    EXPECT_EQ (textOf (*parameter), "0.500");
}

// The default is stored at float precision, so 0.2 reads back as 0.20000000298023224. Neither the
// value nor the host changes until SetToDefaultValue requests it.
TEST_F (AutomatedParameter, DefaultChangesTouchNeitherTheValueNorTheHost)
{
    parameter->SetNormalizedDefaultValue (0.2);
    EXPECT_EQ (parameter->GetNormalizedDefaultValue(), 0.20000000298023224);
    EXPECT_EQ (valueOf (*parameter), 0.5f);
    EXPECT_TRUE (host.take().empty());

    parameter->SetToDefaultValue();
    EXPECT_EQ (host.take(), (Calls { "touch gain", "set gain 0.20000000298023224", "release gain" }));
}

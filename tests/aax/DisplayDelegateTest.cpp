/*
 * Tests of the number and binary display delegates: how a value becomes text within a width and
 * how text is read back as a value. The number delegate shows three decimals, cuts the text to the
 * width without leaving a trailing full stop, and reads a text only if it is a single number. The
 * binary delegate shows and reads exactly its two texts. Each check starts from a stale text or
 * value, so the tests also show the delegate overwrites it.
 */
#include "AAX_CBinaryDisplayDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{
using NumberDisplay = AAX_CNumberDisplayDelegate<float, 3u, 0u>;

// Calls the width-taking ValueToString, fails the test if it reports failure, and returns the
// text.
std::string show (const NumberDisplay& display, float value, int32_t maxChars)
{
    // Starts as "stale", so an empty result for a zero or negative width shows the text was
    // written, not left alone.
    AAX_CString text ("stale");
    EXPECT_TRUE (display.ValueToString (value, maxChars, &text));
    return text.Get();
}
} // namespace

TEST (DisplayDelegateTest, NumberShowsThreeDecimals)
{
    const NumberDisplay display;
    AAX_CString text ("stale");
    EXPECT_TRUE (display.ValueToString (0.5f, &text));
    EXPECT_STREQ (text.Get(), "0.500");
    EXPECT_TRUE (display.ValueToString (-1.25f, &text));
    EXPECT_STREQ (text.Get(), "-1.250");
    // With no output string, ValueToString returns false.
    EXPECT_FALSE (display.ValueToString (1.0f, nullptr));
}

TEST (DisplayDelegateTest, NumberIsCutToTheWidthWithoutATrailingFullStop)
{
    const NumberDisplay display;

    struct Case { float value; int32_t maxChars; const char* text; };
    // Cutting traced: 12.5 shows as "12.500", and 4 characters keep "12.5"; 100 in 4 would be
    // "100." and loses the trailing full stop; 1234.5 in 5 is likewise "1234"; widths of 0 or less
    // give empty text.
    for (const auto& c : { Case { 12.5f, 4, "12.5" }, Case { 0.25f, 4, "0.25" }, Case { 100.0f, 4, "100" },
                           Case { 1234.5f, 5, "1234" }, Case { 1234.5f, 6, "1234.5" }, Case { 0.5f, 20, "0.500" },
                           Case { 0.5f, 0, "" }, Case { 0.5f, -3, "" } })
        EXPECT_EQ (show (display, c.value, c.maxChars), c.text) << c.value << " in " << c.maxChars << " characters";
}

TEST (DisplayDelegateTest, NumberReadsATextThatIsOneNumberAndNothingElse)
{
    const NumberDisplay display;

    struct Case { const char* text; bool ok; float value; };
    // Accepted: surrounding spaces, a sign and an exponent, with 1e300 clamped to the largest
    // float. Refused: trailing units or letters, hex, two numbers, empty text; every refused text
    // sets the value to 0, not leaving the 99 it held.
    for (const auto& c : { Case { "0.75", true, 0.75f }, Case { " 12.5 ", true, 12.5f }, Case { "-3", true, -3.0f },
                           Case { "1e3", true, 1000.0f }, Case { "1e300", true, std::numeric_limits<float>::max() },
                           Case { " 12.5dB", false, 0.0f }, Case { "40abc", false, 0.0f }, Case { "0x20", false, 0.0f },
                           Case { "0.05s", false, 0.0f }, Case { "1e3x", false, 0.0f }, Case { "1 2", false, 0.0f },
                           Case { "abc", false, 0.0f }, Case { "", false, 0.0f } })
    {
        float value = 99.0f;
        EXPECT_EQ (display.StringToValue (AAX_CString (c.text), &value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ (value, c.value) << '"' << c.text << '"';
    }
}

// Round trip: every text shown at widths 2 to 6 and 32 must read back as a number.
TEST (DisplayDelegateTest, NumberReadsBackEveryTextItShows)
{
    const NumberDisplay display;

    for (const float value : { 0.0f, 0.5f, -1.25f, 12.5f, 1234.5f, 20000.0f })
        for (const int32_t maxChars : { 2, 3, 4, 5, 6, 32 })
        {
            const auto text = show (display, value, maxChars);
            float parsed = 99.0f;
            EXPECT_TRUE (display.StringToValue (AAX_CString (text.c_str()), &parsed))
                << '"' << text << "\" (" << value << " in " << maxChars << " characters)";
            // Cut texts read back as other values (1234.5 in 4 characters reads as 1234), so only
            // width 32, where nothing is cut, must give the value exactly.
            EXPECT_TRUE (maxChars < 32 || parsed == value) << '"' << text << "\" read as " << parsed;
        }
}

TEST (DisplayDelegateTest, BinaryShowsAndReadsItsTwoTexts)
{
    // The first text stands for false and the second for true, as the calls below show.
    const AAX_CBinaryDisplayDelegate<bool> display ("bypass", "on");

    AAX_CString text;
    EXPECT_TRUE (display.ValueToString (true, &text));
    EXPECT_STREQ (text.Get(), "on");
    EXPECT_TRUE (display.ValueToString (false, 2, &text));
    EXPECT_STREQ (text.Get(), "bypass") << "no shortened texts: every width shows the full one";

    struct Case { const char* text; bool ok; bool value; };
    // Matching is exact and case-sensitive, so "On" is refused; a refused text sets the value to
    // false.
    for (const auto& c : { Case { "on", true, true }, Case { "bypass", true, false },
                           Case { "On", false, false }, Case { "", false, false } })
    {
        // Starts opposite to the expected value, so each case proves the value was written.
        bool value = ! c.value;
        EXPECT_EQ (display.StringToValue (AAX_CString (c.text), &value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ (value, c.value) << '"' << c.text << '"';
    }
}

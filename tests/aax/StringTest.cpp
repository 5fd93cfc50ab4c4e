/*
 * Tests AAX_CString through the calls a host and a plug-in make on it: null input becoming the
 * empty string, copying and assigning through the concrete type or the AAX_IString interface, the
 * bounds of Erase and SubString, and number formatting and parsing. The number tests install a
 * global locale with a decimal comma and grouping by threes for their lifetime. Any ',' in the
 * written text, or "1,5" read as 1.5, would therefore show the user's locale reaching the
 * conversions.
 */
#include "AAX_CString.h"

#include <gtest/gtest.h>

#include <locale>
#include <string>

namespace
{
// Decimal comma and thousands grouping, as many users' locales have.
struct CommaDecimals : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits: with grouping applied, 1234567 would come out as 1.234.567, which
    // the AppendNumber case rules out by expecting "1234567.0".
    std::string do_grouping() const override { return "\3"; }
};

// Makes a locale with a decimal comma the global one for a test's lifetime.
struct ScopedCommaLocale
{
    // std::locale::global returns the locale it replaces, kept so the destructor puts it back; the
    // new locale holds the facet made with new and deletes it when the last copy goes.
    ScopedCommaLocale() : previous (std::locale::global (std::locale (std::locale::classic(), new CommaDecimals))) {}
    ~ScopedCommaLocale() { std::locale::global (previous); }
    const std::locale previous;
};
} // namespace

TEST (InterfaceString, NullTextGivesTheEmptyString)
{
    const AAX_CString fromNull (nullptr);
    EXPECT_EQ (fromNull.Length(), 0u);
    EXPECT_STREQ (fromNull.Get(), "");

    AAX_CString text ("abc");
    text.Set (nullptr);
    EXPECT_STREQ (text.Get(), "");
    text = "x";
    // The cast sends the null through the const char* assignment, the same path as the text "x" on
    // the line before.
    text = static_cast<const char*> (nullptr);
    EXPECT_STREQ (text.Get(), "");
}

TEST (InterfaceString, CopiesAndAssignsThroughEitherForm)
{
    const AAX_CString original ("Velmora");
    const AAX_IString& asInterface = original;

    const AAX_CString copy (original);
    const AAX_CString fromInterface (asInterface);
    AAX_CString assigned;
    AAX_IString& target = assigned;
    // Assigning through AAX_IString& goes through the interface's assignment, so the text must
    // reach the concrete string from an interface reference alone.
    target = asInterface;

    for (const AAX_CString* text : { &copy, &fromInterface, static_cast<const AAX_CString*> (&assigned) })
    {
        EXPECT_STREQ (text->Get(), "Velmora");
        EXPECT_TRUE (*text == original);
        EXPECT_FALSE (*text != original);
    }

    EXPECT_EQ (original.Length(), 7u);
    // One below the largest uint32_t, as the string reports it.
    EXPECT_EQ (original.MaxLength(), 0xFFFFFFFEu);
    EXPECT_TRUE (AAX_CString ("abc") != AAX_CString ("abd"));
}

TEST (InterfaceString, EraseRemovesWhatLiesInsideTheText)
{
    struct Case { uint32_t pos, length; const char* expected; };
    // On "abcdef": a length running past the end stops at the end, so {3, 100} and {3, 4} both
    // leave "abc"; {1, 4} removes "bcde"; a position at or past the end, 6 or 7, changes nothing,
    // nor does the largest uint32_t for both, where position plus length would wrap around.
    const Case cases[] = {
        { 3, 100, "abc" }, { 3, 4, "abc" }, { 3, 2, "abcf" }, { 1, 4, "af" },
        { 0, 0, "abcdef" }, { 6, 1, "abcdef" }, { 7, 1, "abcdef" }, { 0xFFFFFFFFu, 0xFFFFFFFFu, "abcdef" },
    };

    for (const auto& c : cases)
    {
        AAX_CString text ("abcdef");
        EXPECT_STREQ (text.Erase (c.pos, c.length).Get(), c.expected) << "Erase(" << c.pos << ", " << c.length << ")";
    }
}

TEST (InterfaceString, SubStringTakesAtMostTheBytesThatExist)
{
    struct Case { uint32_t pos, length; const char* expected; };
    // {4, 100} gives "ef" because only two bytes exist from position 4; positions 6 and 100 give
    // the empty string. Each output starts as "previous", so the expected texts also show that the
    // result replaces what was there.
    const Case cases[] = {
        { 0, 3, "abc" }, { 2, 2, "cd" }, { 4, 100, "ef" }, { 6, 1, "" }, { 100, 1, "" }, { 0, 0, "" },
    };

    const AAX_CString text ("abcdef");
    for (const auto& c : cases)
    {
        AAX_CString out ("previous");
        text.SubString (c.pos, c.length, &out);
        EXPECT_STREQ (out.Get(), c.expected) << "SubString(" << c.pos << ", " << c.length << ")";
    }

    text.SubString (0, 1, nullptr); // nothing to write into, nothing happens
}

TEST (InterfaceString, AppendNumberWritesFixedPointInTheCLocale)
{
    const ScopedCommaLocale userLocale; // must not leak into the texts

    struct Case { const char* start; double value; int precision; const char* expected; };
    // -12.3456 at two places rounds to -12.35; precision 0 writes no point; 1e20 is written with
    // all 21 digits rather than in exponent form, and no case has a grouping separator.
    const Case cases[] = {
        { "", 1.5, 3, "1.500" },  { "x", 2.0, 3, "x2.000" }, { "", 0.25, 0, "0" },
        { "", -12.3456, 2, "-12.35" }, { "", 1234567.0, 1, "1234567.0" }, { "", 1e20, 0, "100000000000000000000" },
    };

    for (const auto& c : cases)
    {
        AAX_CString text (c.start);
        EXPECT_STREQ (text.AppendNumber (c.value, c.precision).Get(), c.expected) << c.value << " with " << c.precision;
    }
}

TEST (InterfaceString, ToDoubleReadsTheLongestNumberAtTheStart)
{
    const ScopedCommaLocale userLocale;

    struct Case { const char* text; bool ok; double value; };
    // The leading space is skipped and the trailing "dB" ignored; "1e3x" reads the exponent; "1,5"
    // stops at the comma and gives 1.0, so the comma locale is not used. Every failure writes 0.0
    // over the 99 set before.
    const Case cases[] = {
        { " 12.5dB", true, 12.5 }, { "-0.25", true, -0.25 }, { "3", true, 3.0 }, { "1e3x", true, 1000.0 }, { "1,5", true, 1.0 },
        { "abc", false, 0.0 }, { "", false, 0.0 }, { "   ", false, 0.0 }, { "dB 12", false, 0.0 },
    };

    for (const auto& c : cases)
    {
        double value = 99.0;
        EXPECT_EQ (AAX_CString (c.text).ToDouble (&value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ (value, c.value) << '"' << c.text << '"';
    }

    // With no place to write the value, the result still tells whether a number was found.
    EXPECT_FALSE (AAX_CString ("").ToDouble (nullptr));
    EXPECT_TRUE (AAX_CString ("1").ToDouble (nullptr));
}

TEST (InterfaceString, IndexAndClear)
{
    AAX_CString text ("abc");
    // The non-const operator[] returns a writable reference, so the change shows in CString().
    text[1] = 'X';
    EXPECT_STREQ (text.CString(), "aXc");
    EXPECT_EQ (static_cast<const AAX_CString&> (text)[2], 'c');

    text.Clear();
    EXPECT_EQ (text.Length(), 0u);
    EXPECT_STREQ (text.Get(), "");
}

/*
 * Tests Tamsel's label markup: parseText splits a text into tokens, and formatText and formatArray
 * lay those tokens out as glyphs. A ^ or _ mark raises or lowers the next character, or a braced
 * group, as a smaller script; \array ... \end lays cells split by & and rows split by // over the
 * box. For the 14-pixel label font, scripts are 10 pixels high and their baseline moves by 7. The
 * layout tests read each glyph's character, left edge, baseline and height back from the
 * arrangement. A fuzz test checks parseText against two regular expressions on random texts.
 */
#include "GuiTestSupport.h"

#include <iterator>
#include <regex>
#include <vector>

namespace
{
juce::Font labelFont()
{
    return Tamsel::Fonts::NowRegular.withHeight (14.0f);
}

struct Glyph
{
    juce::juce_wchar character;
    float left, baseline, height;
};

std::vector<Glyph> glyphsOf (const juce::GlyphArrangement& arrangement)
{
    std::vector<Glyph> result;

    for (int i = 0; i < arrangement.getNumGlyphs(); ++i)
    {
        // getGlyph is only offered as a non-const member, hence the cast; the arrangement itself
        // is not changed.
        auto& g = const_cast<juce::GlyphArrangement&> (arrangement).getGlyph (i);
        result.push_back ({ g.getCharacter(), g.getLeft(), g.getBaselineY(), g.getBounds().getHeight() });
    }

    return result;
}

// A 300 x 100 box at the origin, centred.
std::vector<Glyph> layout (const juce::String& text)
{
    return glyphsOf (Tamsel::formatText (text, labelFont(), juce::Justification::centred, 0, 0, 300, 100));
}

// Finds the given occurrence of a character, counting from 0. When there is none it records a
// failure and returns a zeroed glyph, so that the test goes on.
const Glyph& glyph (const std::vector<Glyph>& glyphs, juce::juce_wchar c, int occurrence = 0)
{
    for (const auto& g : glyphs)
        if (g.character == c && occurrence-- == 0)
            return g;

    static const Glyph none { 0, 0, 0, 0 };
    ADD_FAILURE() << "no glyph '" << juce::String::charToString (c) << "'";
    return none;
}

// The width of a text in the label font at the given pixel size, used to predict where the next
// glyph starts.
float advance (const juce::String& text, int size)
{
    return labelFont().withHeight ((float) size).getStringWidthFloat (text);
}
} // namespace

TEST (LabelMarkupTokens, SplitTextsIntoPlainScriptAndArrayTokens)
{
    const struct { const char* text; juce::StringArray tokens; } cases[] = {
        { "z^{-1}",       { "z", "^{-1}" } },
        { "b_0",          { "b", "_0" } },
        { "-a_1",         { "-a", "_1" } },
        { "10^{(dB/20)}", { "10", "^{(dB/20)}" } },
        { "x^2_3 + y",    { "x", "^2_3", " + y" } },
        { "x^{ab",        { "x", "^{", "ab" } },      // no closing brace: no group
        { "a^{b}c}",      { "a", "^{b}", "c}" } },     // groups do not nest
        { "a^ b",         { "a", "^", " b" } },
        { "Gain (dB)",    { "Gain (dB)" } },
        { "",             {} },
        { "k \\array 0 & 1 &// 1 & 0 \\end tail\nskipped\nnext \\array 1 \\end",
          { "\\array 0 & 1 &// 1 & 0 \\end tail", "\\array 1 \\end" } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Tamsel::parseText (c.text), c.tokens) << "text: " << c.text;
}

TEST (LabelMarkupTokens, KeepCharactersWholeAfterAMark)
{
    // The characters after the marks take several UTF-8 bytes each; the second token must hold
    // both marks with their characters whole.
    const auto text = juce::String (juce::CharPointer_UTF8 ("x^\xc3\xb7_\xe2\x88\x9a"));
    const auto tokens = Tamsel::parseText (text);

    ASSERT_EQ (tokens.size(), 2);
    EXPECT_EQ (tokens[1], juce::String (juce::CharPointer_UTF8 ("^\xc3\xb7_\xe2\x88\x9a")));
}

TEST (LabelMarkupLayout, ScriptsAreSmallerAndShiftedByHalfTheSize)
{
    // 14-pixel font: scripts are 10 pixels high, their baseline 7 above or below.
    const auto raised = layout ("z^{-1}");
    ASSERT_EQ (raised.size(), 3u);
    EXPECT_EQ (raised[0].height, 14.0f);
    EXPECT_EQ (raised[1].height, 10.0f);
    EXPECT_EQ (raised[2].height, 10.0f);
    // The script's baseline is half the 14-pixel size, 7 pixels, above the base text.
    EXPECT_EQ (raised[1].baseline - raised[0].baseline, -7.0f);
    EXPECT_EQ (raised[2].baseline, raised[1].baseline);
    // The script starts where the base run's pen ends, floored to a whole pixel.
    EXPECT_EQ (raised[1].left - raised[0].left, std::floor (advance ("z", 14)));

    const auto lowered = layout ("b_0");
    ASSERT_EQ (lowered.size(), 2u);
    EXPECT_EQ (lowered[1].height, 10.0f);
    EXPECT_EQ (lowered[1].baseline - lowered[0].baseline, 7.0f);
}

TEST (LabelMarkupLayout, BracedGroupIsOneRaisedRun)
{
    const auto glyphs = layout ("10^{(dB/20)}");
    // "10" plus the seven characters inside the braces; the braces and the caret draw no glyph.
    ASSERT_EQ (glyphs.size(), 9u);

    for (size_t i = 2; i < glyphs.size(); ++i)
    {
        EXPECT_EQ (glyphs[i].height, 10.0f) << i;
        EXPECT_EQ (glyphs[i].baseline - glyphs[0].baseline, -7.0f) << i;
    }

    // One run: the glyphs follow each other at the run's own advances.
    EXPECT_NEAR (glyphs[8].left - glyphs[2].left, advance ("(dB/20", 10), 0.01f);
}

TEST (LabelMarkupLayout, PlainTextAfterAScriptReturnsToBaselineAndBaseSize)
{
    const auto glyphs = layout ("z^2 + 1");
    const auto& z = glyph (glyphs, 'z');
    const auto& one = glyph (glyphs, '1');

    EXPECT_EQ (glyph (glyphs, '2').height, 10.0f);
    EXPECT_EQ (one.height, 14.0f);
    EXPECT_EQ (one.baseline, z.baseline);
    EXPECT_EQ (glyph (glyphs, '+').baseline, z.baseline);
}

TEST (LabelMarkupLayout, StackedScriptsShareOnePenPosition)
{
    for (const auto* text : { "x^2_3", "x_3^2" })
    {
        const auto glyphs = layout (text);
        const auto& x = glyph (glyphs, 'x');
        const auto& two = glyph (glyphs, '2');
        const auto& three = glyph (glyphs, '3');

        // Whichever comes first, the superscript and the subscript start at the same x; only their
        // baselines differ.
        EXPECT_EQ (two.left, three.left) << text;
        EXPECT_EQ (two.baseline - x.baseline, -7.0f) << text;
        EXPECT_EQ (three.baseline - x.baseline, 7.0f) << text;
        EXPECT_EQ (two.height, 10.0f) << text;
    }
}

TEST (LabelMarkupLayout, PlainTextIsJustifiedIntoTheBox)
{
    const auto glyphs = glyphsOf (Tamsel::formatText ("Gain", labelFont(), juce::Justification::centred,
                                                      24, 24, 152, 52));
    ASSERT_EQ (glyphs.size(), 4u);

    const auto width = advance ("Gain", 14);
    // Centred means the text starts at the box's left, 24, plus half of what is left of the
    // 152-pixel width.
    EXPECT_NEAR (glyphs.front().left, 24.0f + (152.0f - width) / 2.0f, 0.01f);
    EXPECT_EQ (glyphs.front().height, 14.0f);
}

namespace
{
struct ArrayLayout
{
    std::vector<Glyph> glyphs;
    int size, shift, penX;
};

ArrayLayout layoutArray (const juce::String& token, int width, int height)
{
    juce::GlyphArrangement arrangement;
    // Set to 99 so that the test sees whether formatArray wrote each of them.
    int size = 99, shift = 99, penX = 99;
    Tamsel::formatArray (arrangement, token, labelFont(), size, shift, penX, width, height);
    return { glyphsOf (arrangement), size, shift, penX };
}

// Walks the glyphs cell by cell, given the texts the cells lay out.
struct Cell
{
    float right, baseline;
};

// Each cell's right edge is the left of its first glyph plus its text's advance at 14 pixels. The
// walk counts one glyph per character, spaces included.
std::vector<Cell> cellsOf (const std::vector<Glyph>& glyphs, const juce::StringArray& cellTexts)
{
    std::vector<Cell> cells;
    size_t index = 0;

    for (const auto& text : cellTexts)
    {
        if (index >= glyphs.size())
            break;

        cells.push_back ({ glyphs[index].left + advance (text, 14), glyphs[index].baseline });
        index += (size_t) text.length();
    }

    EXPECT_EQ (index, glyphs.size()) << "the cells do not account for every glyph";
    return cells;
}
} // namespace

TEST (LabelMarkupArray, FeedbackMatrixSpreadsOverTheBox)
{
    const auto result = layoutArray ("\\array 0 & 1 & 1 & 0 &// -1 & 0 & 0 & -1 &// 1 & 0 & 0 & -1 &// 0 & 1 & -1 & 0 \\end",
                                     300, 90);

    // Every cell is right-aligned against its column line, trailing space
    // included: columns at 0, 100, 200, 300 and rows at 0, 30, 60, 90.
    const auto cells = cellsOf (result.glyphs, { "0 ", "1 ", "1 ", "0 ", "-1 ", "0 ", "0 ", "-1 ",
                                                 "1 ", "0 ", "0 ", "-1 ", "0 ", "1 ", "-1 ", "0" });
    ASSERT_EQ (cells.size(), 16u);

    for (size_t cell = 0; cell < cells.size(); ++cell)
    {
        // Columns fall at multiples of 100 and rows at multiples of 30, so the cells of the first
        // column end at x 0.
        EXPECT_NEAR (cells[cell].right, 100.0f * (float) (cell % 4), 1.0f) << "cell " << cell;
        EXPECT_EQ (cells[cell].baseline, 30.0f * (float) (cell / 4)) << "cell " << cell;
    }

    for (const auto& g : result.glyphs)
        EXPECT_EQ (g.height, 14.0f);

    // After the array the pen is back at 0 and the shift equals the box height, 90, at the base
    // size of 14.
    EXPECT_EQ (result.penX, 0);
    EXPECT_EQ (result.shift, 90);
    EXPECT_EQ (result.size, 14);
}

TEST (LabelMarkupArray, TwoByTwoUsesTheWholeBoxPerStep)
{
    const auto result = layoutArray ("\\array a & b &// c & d \\end", 200, 40);
    const auto cells = cellsOf (result.glyphs, { "a ", "b ", "c ", "d" });
    ASSERT_EQ (cells.size(), 4u);

    // With two columns in a 200-pixel box, the lines are 0 and 200 wide apart: one step is the
    // whole width, and likewise the whole height.
    const float expectedRights[] = { 0.0f, 200.0f, 0.0f, 200.0f };
    const float expectedBaselines[] = { 0.0f, 0.0f, 40.0f, 40.0f };

    for (size_t cell = 0; cell < cells.size(); ++cell)
    {
        EXPECT_NEAR (cells[cell].right, expectedRights[cell], 1.0f) << "cell " << cell;
        EXPECT_EQ (cells[cell].baseline, expectedBaselines[cell]) << "cell " << cell;
    }
}

TEST (LabelMarkupArray, WordsBeforeTheArrayAreNotLaidOut)
{
    // Only the cells' characters and spaces may be laid out; "Matrix: " must draw nothing.
    const auto glyphs = layout ("Matrix: \\array 1 & 0 &// 0 & 1 \\end");

    for (const auto& g : glyphs)
        EXPECT_TRUE (g.character == '0' || g.character == '1' || g.character == ' ')
            << "unexpected '" << juce::String::charToString (g.character) << "'";
}

TEST (LabelMarkupArray, ScriptInACellFollowsTheCellAndKeepsTheRow)
{
    const auto result = layoutArray ("\\array a_1 & b &// c & d^2 \\end", 200, 40);

    const auto& a = glyph (result.glyphs, 'a');
    const auto& one = glyph (result.glyphs, '1');
    EXPECT_NEAR (one.left, a.left + advance ("a", 14), 1.0f);
    // The subscript follows "a" in its cell, 7 pixels below the first row's baseline of 0.
    EXPECT_EQ (one.baseline, 7.0f);
    EXPECT_EQ (one.height, 10.0f);

    // The token after the script is aligned to the same column line again.
    EXPECT_NEAR (glyph (result.glyphs, ' ').left + advance (" ", 14), 0.0f, 1.0f);
    EXPECT_EQ (glyph (result.glyphs, 'b').height, 14.0f);
    EXPECT_EQ (glyph (result.glyphs, '2').baseline, 40.0f);
}

TEST (LabelMarkupArray, ScriptAtTheVeryStartStartsAtTheFirstColumn)
{
    const auto result = layoutArray ("\\array ^2 & 1 \\end", 100, 40);

    const auto& two = glyph (result.glyphs, '2');
    EXPECT_EQ (two.left, 0.0f);
    // A script with no base text starts at the first column line, 7 pixels above the first row.
    EXPECT_EQ (two.baseline, -7.0f);
    EXPECT_EQ (glyph (result.glyphs, '1').height, 14.0f);
}

namespace
{
// The token rules written as the two regular expressions they come from.
juce::StringArray tokensByRegularExpressions (const juce::String& text)
{
    const std::wstring wide (text.toWideCharPointer());
    juce::StringArray tokens;

    const auto collect = [&] (const wchar_t* expression)
    {
        const std::wregex pattern (expression, std::regex_constants::ECMAScript);

        for (std::wsregex_iterator match (wide.begin(), wide.end(), pattern), end; match != end; ++match)
            tokens.add (juce::String (match->str().c_str()));
    };

    // In ECMAScript "." does not match a line break, so each array token ends its line; when any
    // array is found, only array tokens are kept.
    collect (L"\\\\array.+");

    if (tokens.isEmpty())
        collect (L"([^\\^_]+|([\\^_][^\\s\\^_]){2}|[\\^_]\\{[^\\}]+\\}|[\\^_][^\\s\\^_]?)");

    return tokens;
}
} // namespace

TEST (LabelMarkupFuzz, AnyTextLaysOutAndTokensMatchTheRegularExpressions)
{
    // Built from the pieces the markup gives meaning to, so that the random
    // texts reach every branch; runs under the sanitizers.
    const char* const pieces[] = { "^", "_", "{", "}", "&", "&//", "//", "\\array", "\\end", "\\ARRAY", "\\End",
                                   "a", "10", "-", " ", "\n", "\r", "\t", "(dB/20)", "\xc3\xb7", "\xe2\x88\x9a",
                                   "\xe2\x80\xa8", "\xc2\xa0" };
    // A fixed seed makes every run's texts the same, so a failing text can be found again.
    juce::Random random (20240611);

    for (int run = 0; run < 3000; ++run)
    {
        juce::String text;
        const auto length = random.nextInt (24);

        for (int i = 0; i < length; ++i)
            text += juce::String (juce::CharPointer_UTF8 (pieces[random.nextInt ((int) std::size (pieces))]));

        const auto tokens = Tamsel::parseText (text);
        EXPECT_EQ (tokens, tokensByRegularExpressions (text)) << "text: " << text;

        // Without arrays no text is dropped, so the tokens must join back to the whole text.
        if (! text.contains ("\\array"))
        {
            EXPECT_EQ (tokens.joinIntoString (""), text) << "text: " << text;
        }

        const auto glyphs = Tamsel::formatText (text, labelFont(), juce::Justification::centred,
                                                24, 24, random.nextInt (200) - 20, random.nextInt (80) - 20);
        // Marks and braces draw nothing, so no layout may yield more glyphs than the text has
        // characters.
        EXPECT_LE (glyphs.getNumGlyphs(), text.length()) << "text: " << text;
    }
}

TEST (LabelMarkupFuzz, LongTextsDoNotExhaustTheStack)
{
    // 300000 characters, so that a tokenizer that recursed once per character would run out of
    // stack.
    const auto run = juce::String::repeatedString ("ab ", 100000);
    // The plain run is one token and the braced group, however long, is the other.
    EXPECT_EQ (Tamsel::parseText (run + "^{" + run + "}").size(), 2);
    EXPECT_EQ (Tamsel::parseText ("\\array " + run).size(), 1);
}

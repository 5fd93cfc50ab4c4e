#include <locale>
#include <string>

namespace Tamsel
{
namespace MarkupHelpers
{
    // The tokens are those of two regular expressions, matched by hand:
    // libstdc++'s matcher recurses once per character of a run, so a long
    // label text would overflow the stack. The expressions, for reference:
    //   array lines:  \\array.+
    //   other texts:  ([^\^_]+|([\^_][^\s\^_]){2}|[\^_]\{[^\}]+\}|[\^_][^\s\^_]?)
    // They work on code points (wchar_t is 32 bits wide here), so that a mark
    // followed by a non-ASCII character never splits that character.
    using Text = std::wstring;

    bool isMark (wchar_t c)
    {
        return c == L'^' || c == L'_';
    }

    // What "." does not match.
    bool isLineTerminator (wchar_t c)
    {
        return c == L'\n' || c == L'\r' || c == L'\u2028' || c == L'\u2029';
    }

    // What "[^\s\^_]" matches; "\s" as the regular expressions classify it.
    bool isScriptCharacter (wchar_t c, const std::ctype<wchar_t>& classes)
    {
        return ! isMark (c) && ! classes.is (std::ctype_base::space, c);
    }

    void addToken (juce::StringArray& tokens, const Text& text, size_t start, size_t length)
    {
        tokens.add (juce::String (text.c_str() + start, length));
    }

    // Every "\array" with at least one more character on its line, up to the
    // end of that line.
    juce::StringArray findArrayLines (const Text& text)
    {
        static const Text keyword (L"\\array");
        juce::StringArray tokens;

        for (auto start = text.find (keyword); start != Text::npos; start = text.find (keyword, start))
        {
            auto end = start + keyword.size();

            while (end < text.size() && ! isLineTerminator (text[end]))
                ++end;

            if (end > start + keyword.size())
            {
                addToken (tokens, text, start, end - start);
                start = end;
            }
            else
            {
                ++start;
            }
        }

        return tokens;
    }

    // The first of the four alternatives that matches at each position.
    juce::StringArray splitAtMarks (const Text& text)
    {
        const std::locale locale;
        const auto& classes = std::use_facet<std::ctype<wchar_t>> (locale);
        const auto n = text.size();
        juce::StringArray tokens;

        for (size_t i = 0; i < n;)
        {
            size_t length = 1;

            if (! isMark (text[i]))
            {
                while (i + length < n && ! isMark (text[i + length]))
                    ++length;
            }
            else if (i + 3 < n && isScriptCharacter (text[i + 1], classes) && isMark (text[i + 2])
                     && isScriptCharacter (text[i + 3], classes))
            {
                length = 4;
            }
            else if (const auto close = text.find (L'}', i + 2);
                     i + 1 < n && text[i + 1] == L'{' && close != Text::npos && close > i + 2)
            {
                length = close - i + 1;
            }
            else if (i + 1 < n && isScriptCharacter (text[i + 1], classes))
            {
                length = 2;
            }

            addToken (tokens, text, i, length);
            i += length;
        }

        return tokens;
    }

    int widthOfAllGlyphs (const juce::GlyphArrangement& glyphs)
    {
        return (int) glyphs.getBoundingBox (0, glyphs.getNumGlyphs(), true).getWidth();
    }

    void addRun (juce::GlyphArrangement& glyphs, const juce::Font& font, int size,
                 const juce::String& text, int x, int y)
    {
        glyphs.addLineOfText (font.withHeight ((float) size), text, (float) x, (float) y);
    }

    bool isScriptToken (const juce::String& token)
    {
        return token.startsWithChar ('^') || token.startsWithChar ('_');
    }

    bool isBracedGroup (const juce::String& token)
    {
        // Without its closing brace "^{" is not a group but a mark and a brace.
        return (token.startsWith ("^{") || token.startsWith ("_{")) && token.containsChar ('}');
    }

    bool isStackedPair (const juce::String& token)
    {
        return token.length() >= 4
            && ((token.startsWithChar ('^') && token.matchesWildcard ("^*_*", true))
                || (token.startsWithChar ('_') && token.matchesWildcard ("_*^*", true)));
    }

    int countRowBreaks (const juce::String& body)
    {
        int count = 0;

        for (int i = body.indexOf ("&//"); i >= 0; i = body.indexOf (i + 3, "&//"))
            ++count;

        return count;
    }

    juce::StringArray splitCells (const juce::String& body)
    {
        juce::StringArray cells;
        auto rest = body;

        for (auto ampersand = rest.indexOfChar ('&'); ampersand >= 0; ampersand = rest.indexOfChar ('&'))
        {
            cells.add (rest.substring (0, ampersand));
            rest = rest.substring (ampersand + 1).trim();
        }

        cells.add (rest);
        return cells;
    }
} // namespace MarkupHelpers

juce::StringArray parseText (juce::String text)
{
    const MarkupHelpers::Text wide (text.toWideCharPointer());
    const auto arrayLines = MarkupHelpers::findArrayLines (wide);

    return arrayLines.isEmpty() ? MarkupHelpers::splitAtMarks (wide) : arrayLines;
}

void formatScript (juce::GlyphArrangement& glyphs, juce::String token, const juce::Font& font,
                   int& size, int& shift, int& penX)
{
    // A script inside a script keeps the baseline it is on and only shrinks.
    if (token.startsWithChar ('^') && shift == 0)
        shift = -(size / 2);
    else if (token.startsWithChar ('_') && shift == 0)
        shift = size / 2;

    size -= size / 3;

    if (MarkupHelpers::isBracedGroup (token))
    {
        const auto inner = token.fromFirstOccurrenceOf ("{", false, false)
                                .upToFirstOccurrenceOf ("}", false, false);

        for (const auto& innerToken : parseText (inner))
        {
            if (innerToken.containsAnyOf ("^_"))
            {
                formatScript (glyphs, innerToken, font, size, shift, penX);
            }
            else
            {
                MarkupHelpers::addRun (glyphs, font, size, innerToken, penX, shift);
                penX = MarkupHelpers::widthOfAllGlyphs (glyphs);
            }
        }
    }
    else if (MarkupHelpers::isStackedPair (token))
    {
        MarkupHelpers::addRun (glyphs, font, size, juce::String::charToString (token[1]), penX, shift);
        MarkupHelpers::addRun (glyphs, font, size, juce::String::charToString (token[3]), penX, -shift);
    }
    else
    {
        MarkupHelpers::addRun (glyphs, font, size, token.substring (1), penX, shift);
    }

    penX = MarkupHelpers::widthOfAllGlyphs (glyphs);
}

void formatArray (juce::GlyphArrangement& glyphs, const juce::String& token, const juce::Font& font,
                  int& size, int& shift, int& penX, int width, int height)
{
    const auto baseSize = (int) font.getHeight();
    penX = 0;
    shift = 0;
    size = baseSize;

    const auto body = token.fromFirstOccurrenceOf ("\\array", false, true)
                           .upToFirstOccurrenceOf ("\\end", false, true)
                           .trim();

    // A square matrix of k rows has k - 1 row breaks, so its rows and columns
    // span exactly the box.
    const auto divisor = juce::jmax (1, MarkupHelpers::countRowBreaks (body));
    const auto columnWidth = width / divisor;
    const auto rowHeight = height / divisor;

    int column = 0;
    int lastCellX = 0;

    for (const auto& cell : MarkupHelpers::splitCells (body))
    {
        for (auto cellToken : parseText (cell))
        {
            if (MarkupHelpers::isScriptToken (cellToken))
            {
                // The script follows the last glyph of the cell before it; at the
                // very start of the array there is none, so it starts at the cell.
                const auto lastGlyph = juce::jmax (0, glyphs.getNumGlyphs() - 1);
                penX = (int) ((float) lastCellX + glyphs.getBoundingBox (lastGlyph, 1, true).getWidth());

                auto scriptShift = shift;
                formatScript (glyphs, cellToken, font, size, scriptShift, penX);

                // What follows the script (as a rule the cell's trailing space)
                // is aligned to the same column line again.
                size = baseSize;
                penX = 0;
                --column;
                continue;
            }

            if (cellToken.startsWith ("//"))
            {
                shift += rowHeight;
                cellToken = cellToken.removeCharacters ("/").trimStart();
                penX = 0;
                column = 0;
            }

            // Right-aligned against the column line, trailing space included.
            lastCellX = columnWidth * column - font.getStringWidth (cellToken);
            MarkupHelpers::addRun (glyphs, font, size, cellToken, lastCellX, shift);
            ++column;
        }
    }
}

juce::GlyphArrangement formatText (juce::String text, juce::Font font, juce::Justification justification,
                                   int x, int y, int width, int height)
{
    juce::GlyphArrangement glyphs;
    const auto baseSize = (int) font.getHeight();
    int size = baseSize;
    int shift = 0;
    int penX = 0;

    for (const auto& token : parseText (text))
    {
        if (MarkupHelpers::isScriptToken (token))
        {
            formatScript (glyphs, token, font, size, shift, penX);
        }
        else if (token.startsWith ("\\array"))
        {
            formatArray (glyphs, token, font, size, shift, penX, width, height);
        }
        else
        {
            shift = 0;
            size = baseSize;
            MarkupHelpers::addRun (glyphs, font, size, token, penX, 0);
        }

        penX = MarkupHelpers::widthOfAllGlyphs (glyphs);
    }

    glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), (float) x, (float) y, (float) width, (float) height,
                          justification);
    return glyphs;
}
} // namespace Tamsel

namespace Tamsel
{
namespace FittedTextHelpers
{
    // The width JUCE's fitting measures: from the left of the first glyph to
    // the right of the last, surrounding white space trimmed.
    float getLineWidth (const juce::Font& font, const juce::String& line)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, line.trim(), 0.0f, 0.0f);
        const auto n = glyphs.getNumGlyphs();
        return n > 0 ? glyphs.getGlyph (n - 1).getRight() - glyphs.getGlyph (0).getLeft() : 0.0f;
    }

    float getWidestLine (const juce::Font& font, const juce::String& text)
    {
        float widest = 0.0f;

        for (const auto& line : juce::StringArray::fromLines (text))
            widest = juce::jmax (widest, getLineWidth (font, line));

        return widest;
    }
} // namespace FittedTextHelpers

juce::Font getFontToFitInFull (const juce::String& text, const juce::Font& font, float width)
{
    if (width <= 0.0f)
        return font;

    // JUCE squeezes a single line while, squeezed, it stays narrower than the
    // width, and elides it beyond; lines broken by the text itself it wraps.
    const auto squeeze = text.containsAnyOf ("\r\n") ? 1.0f : minimumTextSqueeze;
    auto fitted = font;

    // Glyph widths follow the height closely but not exactly: a few rounds
    // settle it.
    for (int round = 0; round < 8; ++round)
    {
        const auto needed = FittedTextHelpers::getWidestLine (fitted, text) * squeeze;

        if (needed < width)
            break;

        fitted = fitted.withHeight (fitted.getHeight() * 0.98f * width / needed);
    }

    return fitted;
}

void drawTextInFull (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                     juce::Justification justification, const juce::Font& font)
{
    g.setFont (getFontToFitInFull (text, font, (float) area.getWidth()));
    g.drawFittedText (text, area, justification, 1, minimumTextSqueeze);
}
} // namespace Tamsel

#pragma once

namespace Tamsel
{
// How far a line of text may be squeezed sideways before it is drawn in a
// smaller font instead; narrower than this, letters run together.
constexpr float minimumTextSqueeze = 0.7f;

// The font in which the text is drawn whole within the width: the given one
// where the text fits, squeezed or not, else the same face just small enough.
// Text with line breaks is never squeezed, so its widest line decides.
juce::Font getFontToFitInFull (const juce::String& text, const juce::Font& font, float width);

// Draws the text in the area in full, never cut short or elided: one line
// squeezed sideways down to minimumTextSqueeze, then in a smaller font.
void drawTextInFull (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                     juce::Justification justification, const juce::Font& font);
} // namespace Tamsel

#pragma once

namespace Tamsel
{
// A small typesetter for the formulas shown in labels: superscripts ("z^{-1}"),
// subscripts ("b_0"), a superscript stacked over a subscript ("^2_3") and
// matrices written as "\array 1 & 0 &// 0 & 1 \end". No state is kept between
// calls.

// Splits a text into tokens: script tokens begin with "^" or "_", array tokens
// with "\array", everything else is plain. Joined, the tokens give the text back,
// unless the text holds "\array": then only its array lines are returned.
juce::StringArray parseText (juce::String text);

// Lays out one script token at penX, moving the baseline by shift and shrinking
// size by a third. The cursor is shared with the caller and left as the script
// leaves it.
void formatScript (juce::GlyphArrangement& glyphs, juce::String token, const juce::Font& font,
                   int& size, int& shift, int& penX);

// Lays out one array token into columns and rows spread over width and height.
void formatArray (juce::GlyphArrangement& glyphs, const juce::String& token, const juce::Font& font,
                  int& size, int& shift, int& penX, int width, int height);

// Lays out a whole text and justifies it into the rectangle (the glyphs are
// moved, never scaled).
juce::GlyphArrangement formatText (juce::String text, juce::Font font, juce::Justification justification,
                                   int x, int y, int width, int height);
} // namespace Tamsel

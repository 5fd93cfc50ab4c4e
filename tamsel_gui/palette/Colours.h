#pragma once

namespace Tamsel
{
namespace Colours
{
    // The toolkit's palette: every widget and the editor draw with these.
    extern const juce::Colour Black;     // a very dark blue-violet, not pure black
    extern const juce::Colour DarkGray;
    extern const juce::Colour Gray;
    extern const juce::Colour LightGray;
    extern const juce::Colour White;
    extern const juce::Colour Teal;
    extern const juce::Colour Cyan;
    extern const juce::Colour Violet;
    extern const juce::Colour Magenta;
} // namespace Colours

// The four colour slots every toolkit widget keeps as juce::Component colours.
enum ColourSlot
{
    backgroundColourId = 0,
    midgroundColourId  = 1,
    foregroundColourId = 2,
    highlightColourId  = 3
};

// Sets the four slots at once, in slot order.
void setColourSlots (juce::Component& component,
                     juce::Colour background, juce::Colour midground,
                     juce::Colour foreground, juce::Colour highlight);

// The defaults of Slider, Button, Junction, Diagram and Viewport.
void setDefaultColourSlots (juce::Component& component);

} // namespace Tamsel

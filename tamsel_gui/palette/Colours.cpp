/*
 * Defines the palette as ARGB constants and the helpers that write colours into the four slot ids
 * of a component, where paint code reads them back with findColour.
 */
namespace Tamsel
{
namespace Colours
{
    const juce::Colour Black     { 0xFF100B28 };
    const juce::Colour DarkGray  { 0xFF26324A };
    const juce::Colour Gray      { 0xFF425568 };
    const juce::Colour LightGray { 0xFF5F7584 };
    const juce::Colour White     { 0xFFFFFFFF };
    const juce::Colour Teal      { 0xFF13F59B };
    const juce::Colour Cyan      { 0xFF00C8FF };
    const juce::Colour Violet    { 0xFFCE8AFF };
    const juce::Colour Magenta   { 0xFFFB7BCA };
} // namespace Colours

void setColourSlots (juce::Component& component,
                     juce::Colour background, juce::Colour midground,
                     juce::Colour foreground, juce::Colour highlight)
{
    component.setColour (backgroundColourId, background);
    component.setColour (midgroundColourId, midground);
    component.setColour (foregroundColourId, foreground);
    component.setColour (highlightColourId, highlight);
}

void setDefaultColourSlots (juce::Component& component)
{
    // The defaults are a Black background, Gray midground, White foreground and Cyan highlight.
    setColourSlots (component, Colours::Black, Colours::Gray, Colours::White, Colours::Cyan);
}

} // namespace Tamsel

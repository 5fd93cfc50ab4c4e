/*
 * Pins the Tamsel look constants. Each palette colour must equal an exact opaque ARGB value, and
 * each embedded typeface must report its family, its style and the default font height. Each
 * widget must write its default colours for slots 0 to 3 onto itself rather than inherit them.
 */
#include <gtest/gtest.h>
#include <tamsel_gui/tamsel_gui.h>

#include <functional>
#include <memory>

TEST (Palette, ColoursAreTheOpaqueArgbValues)
{
    // Every entry's top byte is 0xFF, so each palette colour must be fully opaque. Comparing
    // getARGB catches a change in alpha or in any channel.
    const struct { juce::Colour colour; juce::uint32 argb; } cases[] = {
        { Tamsel::Colours::Black, 0xFF100B28 },     { Tamsel::Colours::DarkGray, 0xFF26324A },
        { Tamsel::Colours::Gray, 0xFF425568 },      { Tamsel::Colours::LightGray, 0xFF5F7584 },
        { Tamsel::Colours::White, 0xFFFFFFFF },     { Tamsel::Colours::Teal, 0xFF13F59B },
        { Tamsel::Colours::Cyan, 0xFF00C8FF },      { Tamsel::Colours::Violet, 0xFFCE8AFF },
        { Tamsel::Colours::Magenta, 0xFFFB7BCA },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.colour.getARGB(), c.argb) << std::hex << c.argb;
}

TEST (Fonts, EmbeddedTypefacesAreTheFamiliesTheirFilesName)
{
    // The "Now" faces are stood in for by the League Spartan files.
    const struct { const Tamsel::Fonts::EmbeddedFont& font; const char* family; const char* style; } cases[] = {
        { Tamsel::Fonts::NowLight,   "League Spartan", "Light" },
        { Tamsel::Fonts::NowRegular, "League Spartan", "Regular" },
        { Tamsel::Fonts::NowBold,    "League Spartan", "Bold" },
        { Tamsel::Fonts::Baumans,    "Baumans",        "Regular" },
    };

    // A default-constructed Font supplies the reference height, so get() must not impose a size of
    // its own.
    const juce::Font defaultFont;

    for (const auto& c : cases)
    {
        ASSERT_NE (c.font.getTypefacePtr(), nullptr) << c.family << " " << c.style;
        EXPECT_EQ (c.font.get().getTypefaceName(), c.family);
        EXPECT_EQ (c.font.get().getTypefaceStyle(), c.style);
        EXPECT_EQ (c.font.get().getHeight(), defaultFont.getHeight()) << c.family << " " << c.style;
        // withHeight must reuse the same typeface object instead of loading another one.
        EXPECT_EQ (c.font.withHeight (14.0f).getTypefacePtr(), c.font.getTypefacePtr());
    }
}

TEST (ColourSlots, WidgetsSetTheirDefaultsOnThemselves)
{
    using Tamsel::Colours::Black, Tamsel::Colours::Gray, Tamsel::Colours::White, Tamsel::Colours::Cyan;

    const struct
    {
        const char* widget;
        std::function<std::unique_ptr<juce::Component>()> make;
        juce::Colour slots[4];
    } cases[] = {
        { "Junction", [] { return std::make_unique<Tamsel::Diagram::Junction>(); }, { Black, Gray, White, Cyan } },
        { "Diagram",  [] { return std::make_unique<Tamsel::Diagram>(); },           { Black, Gray, White, Cyan } },
        { "Viewport", [] { return std::make_unique<Tamsel::Viewport>(); },          { Black, Gray, White, Cyan } },
    };

    for (const auto& c : cases)
    {
        const auto widget = c.make();

        // Passing false to findColour skips the parent lookup, so each slot must be specified on
        // the widget itself.
        for (int id = 0; id < 4; ++id)
            EXPECT_EQ (widget->findColour (id, false), c.slots[id]) << c.widget << " slot " << id;
    }

    // A label keeps no midground: slot 1 is never set.
    Tamsel::Label label;
    // The label is checked by named slot ids with the same parent-free lookup; only the midground
    // slot is left unspecified.
    EXPECT_EQ (label.findColour (Tamsel::backgroundColourId, false), Gray);
    EXPECT_FALSE (label.isColourSpecified (Tamsel::midgroundColourId));
    EXPECT_EQ (label.findColour (Tamsel::foregroundColourId, false), White);
    EXPECT_EQ (label.findColour (Tamsel::highlightColourId, false), Cyan);
}

#include <gtest/gtest.h>
#include <tamsel_gui/tamsel_gui.h>

TEST (Palette, ColoursAreTheOpaqueArgbValues)
{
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

TEST (Fonts, EmbeddedTypefacesExistWithDefaultHeight)
{
    const juce::Font defaultFont;

    for (const auto* font : { &Tamsel::Fonts::NowLight, &Tamsel::Fonts::NowRegular,
                              &Tamsel::Fonts::NowBold, &Tamsel::Fonts::Baumans })
    {
        EXPECT_NE (font->getTypefacePtr(), nullptr);
        EXPECT_EQ (font->get().getHeight(), defaultFont.getHeight());
    }

    EXPECT_EQ (Tamsel::Fonts::Baumans.get().getTypefaceName(), "Baumans");
    EXPECT_EQ (Tamsel::Fonts::NowBold.get().getTypefaceStyle(), "Bold");
}

#include <BinaryData.h>

namespace Tamsel
{
namespace Fonts
{
namespace
{
    // The four typefaces and fonts, built together on first use in the order
    // NowLight, NowRegular, NowBold, Baumans. They are deleted when JUCE shuts
    // down, with its own caches, so that their glyphs do not outlive JUCE's
    // leak bookkeeping; a later use builds them again.
    class EmbeddedFontSet : private juce::DeletedAtShutdown
    {
    public:
        EmbeddedFontSet() = default;
        ~EmbeddedFontSet() override { clearSingletonInstance(); }

        juce::Typeface::Ptr ptr_NowLight       { juce::Typeface::createSystemTypefaceFor (BinaryData::NowLight_otf, BinaryData::NowLight_otfSize) };
        juce::Typeface::Ptr ptr_NowRegular     { juce::Typeface::createSystemTypefaceFor (BinaryData::NowRegular_otf, BinaryData::NowRegular_otfSize) };
        juce::Typeface::Ptr ptr_NowBold        { juce::Typeface::createSystemTypefaceFor (BinaryData::NowBold_otf, BinaryData::NowBold_otfSize) };
        juce::Typeface::Ptr ptr_BaumansRegular { juce::Typeface::createSystemTypefaceFor (BinaryData::BaumansRegular_ttf, BinaryData::BaumansRegular_ttfSize) };

        const juce::Font nowLight   { ptr_NowLight };
        const juce::Font nowRegular { ptr_NowRegular };
        const juce::Font nowBold    { ptr_NowBold };
        const juce::Font baumans    { ptr_BaumansRegular };

        JUCE_DECLARE_SINGLETON (EmbeddedFontSet, false)
    };

    JUCE_IMPLEMENT_SINGLETON (EmbeddedFontSet)
} // namespace

const juce::Font& EmbeddedFont::get() const
{
    const auto& fonts = *EmbeddedFontSet::getInstance();

    switch (face)
    {
        case Face::nowLight:   return fonts.nowLight;
        case Face::nowRegular: return fonts.nowRegular;
        case Face::nowBold:    return fonts.nowBold;
        case Face::baumans:    break;
    }

    return fonts.baumans;
}

const EmbeddedFont NowLight   { EmbeddedFont::Face::nowLight };
const EmbeddedFont NowRegular { EmbeddedFont::Face::nowRegular };
const EmbeddedFont NowBold    { EmbeddedFont::Face::nowBold };
const EmbeddedFont Baumans    { EmbeddedFont::Face::baumans };

} // namespace Fonts
} // namespace Tamsel

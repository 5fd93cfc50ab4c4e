#pragma once

namespace Tamsel
{
namespace Fonts
{
    // A font made from font-file bytes compiled into the program. The typeface
    // is created on first use rather than at load time: JUCE cannot build a
    // typeface from memory during static initialisation, before its own
    // statics exist. Use it wherever a juce::Font is expected; the reference
    // get() returns stays valid until JUCE shuts down.
    class EmbeddedFont
    {
    public:
        enum class Face { nowLight, nowRegular, nowBold, baumans };

        explicit constexpr EmbeddedFont (Face f) noexcept : face (f) {}

        const juce::Font& get() const;
        operator const juce::Font&() const { return get(); }

        juce::Font withHeight (float height) const { return get().withHeight (height); }
        juce::Typeface::Ptr getTypefacePtr() const { return get().getTypefacePtr(); }

    private:
        Face face;
    };

    extern const EmbeddedFont NowLight;
    extern const EmbeddedFont NowRegular;
    extern const EmbeddedFont NowBold;
    extern const EmbeddedFont Baumans;
} // namespace Fonts
} // namespace Tamsel

#pragma once

#include <gtest/gtest.h>
#include <tamsel_gui/tamsel_gui.h>

#include <vector>

// Helpers for driving toolkit components headless: synthetic mouse events,
// a repaint counter, and pixel reads from snapshots.
namespace GuiTest
{
struct MouseEventOptions
{
    int clicks = 1;
    bool dragged = false;
    juce::Component* originator = nullptr; // the component under the pointer; defaults to the event's
    juce::Point<float> mouseDownPosition { -1.0f, -1.0f };
};

// An event as JUCE hands it to eventComponent (and to its mouse listeners),
// with the left button held.
inline juce::MouseEvent mouseEvent (juce::Component& eventComponent, juce::Point<float> position,
                                    MouseEventOptions options = {})
{
    const auto now = juce::Time::getCurrentTime();
    const auto downPosition = options.mouseDownPosition.x < 0.0f ? position : options.mouseDownPosition;

    return { juce::Desktop::getInstance().getMainMouseSource(), position,
             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &eventComponent,
             options.originator != nullptr ? options.originator : &eventComponent,
             now, downPosition, now, options.clicks, options.dragged };
}

inline juce::MouseWheelDetails wheelNotch (float deltaX, float deltaY)
{
    juce::MouseWheelDetails wheel;
    wheel.deltaX = deltaX;
    wheel.deltaY = deltaY;
    wheel.isReversed = false;
    wheel.isSmooth = false;
    wheel.isInertial = false;
    return wheel;
}

// Installed on a visible component in place of its image cache, it counts the
// repaints the component asks for (it draws nothing itself).
class RepaintCounter : public juce::CachedComponentImage
{
public:
    static RepaintCounter& installOn (juce::Component& c)
    {
        auto* counter = new RepaintCounter();
        c.setCachedComponentImage (counter); // takes ownership, and repaints
        counter->count = 0;
        return *counter;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { ++count; return true; }
    bool invalidate (const juce::Rectangle<int>&) override { ++count; return true; }
    void releaseResources() override {}

    int count = 0;
};

inline juce::Image snapshot (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

// True when the two colours differ by at most tolerance in every channel.
inline bool isNear (juce::Colour actual, juce::Colour expected, int tolerance = 8)
{
    return std::abs (actual.getRed() - expected.getRed()) <= tolerance
        && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
        && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance;
}

inline bool imagesEqual (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

// Writes an image next to the test binary, for a person to look at.
inline juce::File writePng (const juce::Image& image, const juce::String& name)
{
    const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                          .getSiblingFile (name);
    file.deleteFile();

    if (juce::FileOutputStream out (file); out.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, out);

    return file;
}
// Records every glyph a component draws, so that a test sees the text as a
// user does, whatever the component did to fit it.
struct DrawnGlyph
{
    int glyph;
    juce::Rectangle<float> ink; // in the painted component's coordinates
    juce::Font font;            // as drawn: its height and sideways squeeze
};

class GlyphRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit GlyphRecorder (const juce::Image& image) : juce::LowLevelGraphicsSoftwareRenderer (image) {}

    void drawGlyph (int glyph, const juce::AffineTransform& transform) override
    {
        const auto& font = getFont();
        juce::Path outline;

        if (auto typeface = font.getTypefacePtr())
            typeface->getOutlineForGlyph (glyph, outline);

        const auto toPlace = juce::AffineTransform::scale (font.getHeight() * font.getHorizontalScale(), font.getHeight())
                                 .followedBy (transform);
        glyphs.push_back ({ glyph, outline.getBoundsTransformed (toPlace), font });
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyph, transform);
    }

    std::vector<DrawnGlyph> glyphs;
};

// The glyphs a component draws itself, not those of its children.
inline std::vector<DrawnGlyph> glyphsDrawnBy (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    GlyphRecorder recorder (image);
    juce::Graphics g (recorder);
    c.paint (g);
    c.paintOverChildren (g);
    return recorder.glyphs;
}

// The glyph numbers of a text in a font, in order, without white space (which
// is never drawn).
inline std::vector<int> glyphsOf (const juce::String& text, const juce::Font& font)
{
    juce::Array<int> numbers;
    juce::Array<float> offsets;
    font.getTypefacePtr()->getGlyphPositions (text, numbers, offsets);

    std::vector<int> result;
    auto character = text.getCharPointer();

    for (int i = 0; i < numbers.size() && ! character.isEmpty(); ++i, ++character)
        if (! juce::CharacterFunctions::isWhitespace (*character))
            result.push_back (numbers[i]);

    return result;
}

inline std::vector<int> numbersOf (const std::vector<DrawnGlyph>& drawn)
{
    std::vector<int> numbers;

    for (const auto& g : drawn)
        numbers.push_back (g.glyph);

    return numbers;
}
} // namespace GuiTest

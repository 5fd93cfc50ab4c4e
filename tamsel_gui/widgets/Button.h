#pragma once

namespace Tamsel
{

// The toolkit's leaf: a rectangle whose top-right and bottom-left corners are
// rounded and whose other two corners are square. Either rounded corner can be
// squared off, as where a button joins its neighbour.
juce::Path createLeafShape (juce::Rectangle<float> area, float cornerSize,
                            bool roundTopRight = true, bool roundBottomLeft = true);

// A push button in one of three looks: momentary, latching, or a sliding
// on/off switch. It flashes towards its midground colour while pressed and
// animates the switch's thumb, each on a 60 Hz timer that runs only while
// something moves.
class Button : public juce::Button,
               public juce::Timer
{
public:
    enum class ButtonStyle : int
    {
        plain = 0,      // on exactly while pressed
        toggle = 1,     // each click flips it
        slideSwitch = 2 // a thumb that slides between off (left) and on (right)
    };

    Button();
    ~Button() override;

    void setFont (juce::Font newFont);
    const juce::Font& getFont() const noexcept { return font; }
    void setButtonText (const char* newText);
    using juce::Button::setButtonText;
    void setButtonStyle (ButtonStyle newStyle);

    // The slide switch's geometry (all empty for the other styles).
    juce::Rectangle<int> getThumbBounds() const noexcept { return thumb; }
    juce::Rectangle<int> getTrackBounds() const noexcept { return track; }
    juce::Rectangle<int> getFillBounds() const noexcept { return fill; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void enablementChanged() override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    void resized() override;
    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;
    void timerCallback() override;

private:
    // Moves a value towards a target in a fixed number of equal steps, one
    // step each time the next value is taken.
    class Ramp
    {
    public:
        void setTarget (float newTarget) noexcept;
        float getNextValue() noexcept;
        bool isMoving() const noexcept { return stepsLeft > 0; }
        float getTarget() const noexcept { return target; }

    private:
        static constexpr int stepsPerRamp = 17;
        float current = 0.0f, target = 0.0f, step = 0.0f;
        int stepsLeft = 0;
    };

    static constexpr int frameRateHz = 60;

    void tickPressFlash();
    void tickThumbSlide();
    void slideThumbTo (bool on);
    void setFillToThumbCentre();
    bool isOnTrackOrThumb (juce::Point<int> position) const noexcept;

    float slideSpeed = 0.0f;
    float slideOffset = 0.0f;
    juce::Point<int> slideStart, slideTarget;
    Ramp pressRamp;
    juce::Rectangle<int> thumb, track, fill;
    bool dragOnThumb = false;
    juce::Font font;
    ButtonStyle style = ButtonStyle::plain;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Button)
};

} // namespace Tamsel

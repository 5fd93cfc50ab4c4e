#pragma once

namespace Tamsel
{

// A slider with pips: dots that stand for evenly spaced value stops. A click
// on a pip sets the value to its stop and the thumb (the indicator dot, on a
// rotary knob) glides there on a 60 Hz timer; a press on the track or the
// thumb drags as a plain juce::Slider. Vertical, horizontal and rotary styles
// have a look of their own; the slider lays itself out and never shows
// JUCE's text box.
class Slider : public juce::Slider,
               public juce::Timer,
               public juce::Slider::Listener
{
public:
    Slider();
    ~Slider() override;

    // Fewer than two pips become two: one at each end of the range.
    void setPipCount (int count);
    int getPipCount() const noexcept { return pips.size(); }

    // Recomputes the drawn pip sizes from the current layout.
    void setPipScale();

    // Geometry of the current layout, in the slider's own coordinates.
    juce::Point<int> getPipPosition (int index) const noexcept { return pips[index]; }
    juce::Rectangle<int> getTrackBounds() const noexcept { return track; }
    juce::Rectangle<int> getThumbBounds() const noexcept { return thumb; }
    juce::Rectangle<int> getFillBounds() const noexcept { return fill; }
    int getBigPipDiameter() const noexcept { return bigPipDiameter; }
    int getSmallPipDiameter() const noexcept { return smallPipDiameter; }
    bool isGliding() const noexcept { return gliding; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void parentHierarchyChanged() override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    void resized() override;
    void timerCallback() override;

    // Places the thumb for the current value (the slider listens to itself).
    void sliderValueChanged (juce::Slider*) override;

private:
    enum class Look { vertical, horizontal, rotary, other };

    static constexpr int frameRateHz = 60;
    static constexpr float glideOffsetCap = 16.0f;

    Look getLook() const noexcept;
    double getNormalisedValue() const;

    void layOutVertical();
    void layOutHorizontal();
    void layOutRotary();
    void placeLinearFill();

    // The rotary knob's indicator dot and the circle it runs on.
    juce::Point<int> getKnobCentre() const noexcept;
    float getDotRadius() const noexcept;
    juce::Point<int> getPointOnDotCircle (double angle) const noexcept;
    void placeDotAt (juce::Point<int> centre) noexcept;
    float getAngleAroundKnob (juce::Point<int> point) const noexcept;

    bool isOnTrackOrThumb (juce::Point<int> position) const noexcept;
    // The hover truncates the distance to a whole pixel; a press does not.
    bool isNearPip (juce::Point<int> position, int index, bool truncateDistance) const noexcept;
    void startGlideToPip (int index);
    bool tickLinearGlide();
    bool tickRotaryGlide();
    void endGlide();
    void paintPips (juce::Graphics&);

    bool gliding = false;
    float glideSpeed = 0.0f;
    float glideOffset = 0.0f;
    juce::Point<int> glideStart, glideTarget;
    bool layoutInProgress = false;
    int smallPipSize = 6;
    int nominalPipSize = 8;
    int smallPipDiameter = 0;
    int bigPipDiameter = 0;
    int pressedPip = -1;
    juce::Array<juce::Point<int>> pips;
    juce::Rectangle<int> track, thumb, travel, fill;
    bool sliderDragAllowed = false;
    bool pressedOnPip = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Slider)
};

} // namespace Tamsel

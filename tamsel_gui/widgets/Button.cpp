/*
 * Implements the toolkit's button in three styles. A plain button is on only while pressed. A
 * toggle flips through juce::Button's own clicking. A slide switch's thumb is dragged, clicked or
 * moved with the arrow keys. One timer drives two animations, chosen by style: the press flash,
 * which blends the body toward the midground colour, and the thumb's slide to its end position.
 * resized lays out the track, thumb and fill that slide-switch input and painting rely on, and
 * empties them for the other styles.
 */
namespace Tamsel
{

// Only top-right and bottom-left can be rounded; the other two corners are always square.
juce::Path createLeafShape (juce::Rectangle<float> area, float cornerSize,
                            bool roundTopRight, bool roundBottomLeft)
{
    juce::Path leaf;
    leaf.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                              cornerSize, cornerSize,
                              false, roundTopRight, roundBottomLeft, false);
    return leaf;
}

//==============================================================================
void Button::Ramp::setTarget (float newTarget) noexcept
{
    // As in the label's ramp, only a new target restarts the steps, with the remaining distance
    // split evenly over stepsPerRamp.
    if (newTarget != target)
    {
        target = newTarget;
        stepsLeft = stepsPerRamp;
        step = (target - current) / (float) stepsPerRamp;
    }
}

float Button::Ramp::getNextValue() noexcept
{
    if (stepsLeft <= 0)
        return target;

    --stepsLeft;
    current += step;
    return current;
}

//==============================================================================
Button::Button()
    : juce::Button ({})
{
    setDefaultColourSlots (*this);
    setFont (Fonts::NowRegular.withHeight (14.0f));
    setButtonText ("");
    setClickingTogglesState (true);
    setTriggeredOnMouseDown (false);
    // Mouse activity causes no repaint by itself; the ramps and timer request repaints.
    setRepaintsOnMouseActivity (false);
}

Button::~Button()
{
    stopTimer();
}

void Button::setFont (juce::Font newFont)
{
    font = std::move (newFont);
    resized();
    repaint();
}

void Button::setButtonText (const char* newText)
{
    juce::Button::setButtonText (juce::String (newText));
}

void Button::setButtonStyle (ButtonStyle newStyle)
{
    style = newStyle;
    // A change to or from the slide switch must rebuild or empty its rectangles.
    resized();
    repaint();
}

//==============================================================================
bool Button::isOnTrackOrThumb (juce::Point<int> position) const noexcept
{
    return track.contains (position) || thumb.contains (position);
}

void Button::mouseMove (const juce::MouseEvent& e)
{
    // On a slide switch the hand cursor shows only over the track or thumb; other styles show it
    // anywhere while enabled.
    const bool pointsAtSomething = isEnabled()
                                   && (style != ButtonStyle::slideSwitch || isOnTrackOrThumb (e.getPosition()));

    setMouseCursor (pointsAtSomething ? juce::MouseCursor::PointingHandCursor
                                      : juce::MouseCursor::NormalCursor);
}

void Button::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // Every style aims the flash at full, but only plain and toggle start the timer for it.
    pressRamp.setTarget (1.0f);

    switch (style)
    {
        case ButtonStyle::plain:
            startTimerHz (frameRateHz);
            // The button is on from press to release: turned on here with notification, and off at
            // release without one.
            setToggleState (true, juce::sendNotification);
            break;

        case ButtonStyle::toggle:
            startTimerHz (frameRateHz);
            // Clicking toggles state on release, so the flip itself happens in mouseUp.
            juce::Button::mouseDown (e);
            break;

        case ButtonStyle::slideSwitch:
            dragOnThumb = thumb.contains (e.getPosition());
            break;
    }
}

void Button::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    if (style != ButtonStyle::slideSwitch)
    {
        juce::Button::mouseDrag (e);
        return;
    }

    // A drag moves the thumb only if it began on the thumb and the pointer has moved.
    if (! dragOnThumb || ! e.mouseWasDraggedSinceMouseDown())
        return;

    // Each drag event pushes by a quarter of the whole distance from the press,
    // so a held offset keeps the thumb moving until it meets an end.
    const int w = getWidth();
    // The thumb is clamped between the off and on positions. With width 100 that is x 25 to 50,
    // and a 40-pixel drag moves it 10 per event.
    thumb.setX (juce::jlimit (w / 4, w / 2, thumb.getX() + e.getDistanceFromDragStartX() / 4));
    setFillToThumbCentre();
    repaint();
}

void Button::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    switch (style)
    {
        case ButtonStyle::plain:
            setToggleState (false, juce::dontSendNotification);
            break;

        case ButtonStyle::toggle:
            juce::Button::mouseUp (e);
            break;

        case ButtonStyle::slideSwitch:
            // Where the mouse is let go decides, not where the thumb was dragged to.
            if (track.contains (e.getPosition()) || dragOnThumb)
                slideThumbTo (e.x > getWidth() / 2);
            break;
    }
}

bool Button::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    if (key == juce::KeyPress::escapeKey)
    {
        juce::Component::unfocusAllComponents();
        return true;
    }

    if (style == ButtonStyle::slideSwitch
        && (key.isKeyCode (juce::KeyPress::leftKey) || key.isKeyCode (juce::KeyPress::rightKey)))
    {
        slideThumbTo (key.isKeyCode (juce::KeyPress::rightKey));
        return true;
    }

    // Keys not handled here return false and pass to parent components.
    return false;
}

void Button::slideThumbTo (bool on)
{
    // The start position sets the midpoint where tickThumbSlide turns from accelerating to
    // braking.
    slideStart = thumb.getPosition();

    // A listener may delete the switch when it is told.
    const SafePointer<Button> alive (this);
    setToggleState (on, juce::sendNotification);

    if (alive == nullptr)
        return;

    // If the thumb already sits at the target, the first tick finds it within 5 pixels and stops.
    slideTarget = { on ? getWidth() / 2 : getWidth() / 4, getHeight() / 4 };
    startTimerHz (frameRateHz);
}

//==============================================================================
void Button::enablementChanged()
{
    // A disabled slide switch keeps only its Gray body, with track, fill and thumb Black. Other
    // styles fill their body Gray.
    if (isEnabled())
        setDefaultColourSlots (*this);
    else if (style == ButtonStyle::slideSwitch)
        setColourSlots (*this, Colours::Black, Colours::Gray, Colours::Black, Colours::Black);
    else
        setColourSlots (*this, Colours::Black, Colours::Gray, Colours::Gray, Colours::Gray);

    // A disabled button never sees the release, so a plain one pressed at that
    // moment would otherwise stay on.
    if (! isEnabled() && style == ButtonStyle::plain)
        setToggleState (false, juce::dontSendNotification);

    juce::Button::enablementChanged();
    repaint();
}

void Button::focusGained (FocusChangeType cause)
{
    // The midground colour shows focus on the slide-switch body and thumb outline, and is the
    // colour a pressed button flashes toward.
    setColour (Tamsel::midgroundColourId, Colours::LightGray);
    juce::Button::focusGained (cause);
    repaint();
}

void Button::focusLost (FocusChangeType cause)
{
    setColour (Tamsel::midgroundColourId, Colours::Gray);
    juce::Button::focusLost (cause);
    repaint();
}

//==============================================================================
void Button::resized()
{
    if (style != ButtonStyle::slideSwitch)
    {
        // Empty rectangles make every track and thumb hit test fail for the other styles.
        thumb = track = fill = {};
        return;
    }

    const int w = getWidth(), h = getHeight();
    // With width 100 and height 40, the track is (25, 10, 50, 20). The thumb is 25 wide at x 25
    // when off or x 50 when on. The fill is 12 or 37 wide, reaching the thumb's centre.
    track = { w / 4, h / 4, w / 2, h / 2 };
    thumb = { getToggleState() ? w / 2 : w / 4, h / 4, w / 4, h / 2 };
    fill = { w / 4, h / 4, 0, h / 2 };
    setFillToThumbCentre();
}

void Button::setFillToThumbCentre()
{
    fill.setWidth (thumb.getX() + thumb.getWidth() / 2 - fill.getX());
}

void Button::paintButton (juce::Graphics& g, bool, bool)
{
    const auto bounds = getLocalBounds().toFloat();
    constexpr float bodyCorner = 24.0f, trackCorner = 8.0f;

    if (style == ButtonStyle::slideSwitch)
    {
        g.setColour (findColour (Tamsel::midgroundColourId, false));
        g.fillPath (createLeafShape (bounds, bodyCorner));

        g.setColour (findColour (Tamsel::backgroundColourId, false));
        g.fillPath (createLeafShape (track.toFloat(), trackCorner));

        g.setColour (findColour (Tamsel::highlightColourId, false));
        g.fillPath (createLeafShape (fill.toFloat(), trackCorner));

        const auto thumbShape = createLeafShape (thumb.toFloat(), trackCorner);
        g.setColour (findColour (Tamsel::foregroundColourId, false));
        g.fillPath (thumbShape);
        g.setColour (findColour (Tamsel::midgroundColourId, false));
        // The outline is a quarter of the thumb's shorter side, rounded down; a 25 by 20 thumb
        // gets 5.
        g.strokePath (thumbShape, juce::PathStrokeType ((float) (juce::jmin (thumb.getWidth(), thumb.getHeight()) / 4)));
        return;
    }

    // Corners on a side joined to a neighbouring button stay square.
    const bool roundTopRight = ! (isConnectedOnTop() || isConnectedOnRight());
    const bool roundBottomLeft = ! (isConnectedOnBottom() || isConnectedOnLeft());

    const auto base = findColour (style == ButtonStyle::toggle && getToggleState() ? Tamsel::highlightColourId
                                                                                   : Tamsel::foregroundColourId,
                                  false);
    // Painting steps the press ramp too; a value of 1 gives the full midground colour.
    g.setColour (base.interpolatedWith (findColour (Tamsel::midgroundColourId, false), pressRamp.getNextValue()));
    g.fillPath (createLeafShape (bounds, bodyCorner, roundTopRight, roundBottomLeft));

    g.setColour (Colours::Black);
    drawTextInFull (g, getButtonText(), { 12, 12, getWidth() - 24, getHeight() - 24 },
                    juce::Justification::centred, font);
}

//==============================================================================
void Button::timerCallback()
{
    if (style == ButtonStyle::slideSwitch)
        tickThumbSlide();
    else
        tickPressFlash();
}

void Button::tickPressFlash()
{
    // The flash ramps up, holds while any mouse button is down, ramps back down, then stops the
    // timer.
    if (pressRamp.isMoving())
    {
        repaint();
        pressRamp.getNextValue();
    }
    else if (pressRamp.getTarget() == 1.0f)
    {
        // Hold the flash while the mouse is still down, then let it fall.
        if (! juce::Component::isMouseButtonDownAnywhere())
            pressRamp.setTarget (0.0f);

        repaint();
    }
    else
    {
        stopTimer();
    }
}

void Button::tickThumbSlide()
{
    // Accelerate until past the midpoint between start and target, then brake.
    const int midpoint = (slideStart.x + slideTarget.x) / 2;
    // Speed gains 0.1 per tick at or before the midpoint and loses 0.1 past it. This suits both
    // directions, because a thumb heading left starts past the midpoint and gathers negative
    // speed.
    slideSpeed += thumb.getX() > midpoint ? -0.1f : 0.1f;

    // The offset grows only while its size is under 4, then stays fixed. The first ticks, at 0.1,
    // 0.3 and 0.6, truncate to no movement.
    if (std::abs (slideOffset) < 4.0f)
        slideOffset += slideSpeed;

    thumb.setX (thumb.getX() + (int) slideOffset);
    // The clamp keeps the fill from going negative if the thumb passes the track's left edge
    // before snapping.
    fill.setWidth (juce::jmax (0, thumb.getX() + thumb.getWidth() / 2 - fill.getX()));

    const int w = getWidth();
    const auto distance = (int) std::hypot ((float) (thumb.getX() - slideTarget.x),
                                            (float) (thumb.getY() - slideTarget.y));

    // The slide ends within 5 pixels of the target, or once the thumb leaves the w/4 to w/2 range,
    // and the thumb snaps exactly to the target.
    if (distance < 5 || thumb.getX() < w / 4 || thumb.getX() > w / 2)
    {
        slideSpeed = slideOffset = 0.0f;
        thumb.setPosition (slideTarget);
        setFillToThumbCentre();
        stopTimer();
    }

    repaint();
}

} // namespace Tamsel

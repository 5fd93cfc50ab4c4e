/*
 * Draws and drives a juce::Slider in one of three looks: a vertical or horizontal track with a
 * round thumb, or a rotary knob with a dot marking the value, each with a row or ring of evenly
 * spaced pips. resized picks the look's layout, computes thumb, track, travel, fill and pip
 * positions, sizes the pips, then lets sliderValueChanged place the thumb or dot from the value.
 * Drags that start on the track or thumb go to juce::Slider; pressing and releasing the same pip
 * sets the value to that pip's step and glides the thumb there on a timer, ignoring value
 * notifications until endGlide resyncs.
 */
namespace Tamsel
{

namespace
{
    constexpr double pi = juce::MathConstants<double>::pi;

    // The rotary scale spans 300 degrees clockwise from seven o'clock, leaving
    // the gap at the bottom. Angles run clockwise from twelve o'clock.
    constexpr double rotaryStartAngle = 7.0 * pi / 6.0;
    // Under getPointOnCircle's convention the scale ends at 7π/6 + 5π/3 = 17π/6, which is five
    // o'clock.
    constexpr double rotarySweep = 5.0 * pi / 3.0;

    double getPipAngle (int index, int pipCount)
    {
        // Pips split the sweep into pipCount - 1 equal gaps, so the first sits at the start and
        // the last at the end; with 10 pips each gap is 300 / 9 ≈ 33.3 degrees. The step is taken
        // in float, and pipCount must be at least 2, which setPipCount keeps.
        return (double) ((float) index * (float) (rotarySweep / (pipCount - 1))) + rotaryStartAngle;
    }

    juce::Point<int> getPointOnCircle (juce::Point<int> centre, double radius, double angle)
    {
        // Screen y grows downwards, so subtracting the cosine puts angle 0 straight up and makes
        // angles grow clockwise; both coordinates are truncated.
        return { (int) (centre.x + radius * std::sin (angle)),
                 (int) (centre.y - radius * std::cos (angle)) };
    }

    float getDistance (juce::Point<int> a, juce::Point<int> b)
    {
        return a.toFloat().getDistanceFrom (b.toFloat());
    }
} // namespace

Slider::Slider()
{
    // Nothing is laid out until the first size is given.
    layoutInProgress = true;
    setDefaultColourSlots (*this);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setSliderSnapsToMousePosition (false);
    setDoubleClickReturnValue (false, 0.0);
    setRepaintsOnMouseActivity (false);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);
    // Ten pips at the origin until the first layout places them.
    pips.insertMultiple (0, {}, 10);
    addListener (this);
    layoutInProgress = false;

    // This size causes the first resized that is let through, which lays the slider out.
    setSize (128, 384);
}

Slider::~Slider()
{
    // Stops a glide still running, so no tick reaches a slider being destroyed.
    stopTimer();
    removeListener (this);
}

//==============================================================================
Slider::Look Slider::getLook() const noexcept
{
    switch (getSliderStyle())
    {
        case LinearVertical:   return Look::vertical;
        case LinearHorizontal: return Look::horizontal;
        // Any rotary style draws as the knob; the remaining styles are Look::other, which layout,
        // value placement and keys leave alone.
        default:               return isRotary() ? Look::rotary : Look::other;
    }
}

double Slider::getNormalisedValue() const
{
    const auto range = getMaximum() - getMinimum();
    // The share of the range covered, linear in the value: min 0, max 10 and value 2.5 give 0.25.
    // An empty or inverted range gives 0.
    return range > 0.0 ? (getValue() - getMinimum()) / range : 0.0;
}

void Slider::setPipCount (int count)
{
    // At least two pips, since pip spacing divides by count - 1.
    count = juce::jmax (2, count);

    if (pips.size() < count)
        pips.insertMultiple (-1, {}, count - pips.size());
    else
        pips.removeLast (pips.size() - count);

    // Re-places the pips and rescales them for the new count.
    resized();
    repaint();
}

//==============================================================================
void Slider::resized()
{
    if (layoutInProgress)
        return;

    // The rotary layout resizes the component to a square, which calls resized again; the guard
    // drops that inner call.
    const juce::ScopedValueSetter<bool> guard (layoutInProgress, true);

    switch (getLook())
    {
        case Look::vertical:   layOutVertical();   break;
        case Look::horizontal: layOutHorizontal(); break;
        case Look::rotary:     layOutRotary();     break;
        case Look::other:      break;
    }

    setPipScale();
    // Re-places the thumb, fill or dot from the current value against the new geometry.
    sliderValueChanged (this);
}

void Slider::layOutVertical()
{
    const int w = getWidth(), h = getHeight();

    if (h == 0)
        return;

    // For 128 by 384: track x = 12 + 64 = 76, y = 64, width 12, height 256, so it runs from y 64
    // to 320.
    track = { w / 10 + w / 2, h / 6, w / 10, h - h / 3 };
    // Thumb side is 8/3 of the track width, (int) (2.6666667 * 12) = 32, centred on the track; its
    // y stays until sliderValueChanged sets it.
    const int t = (int) (2.6666667f * (float) (w / 10));
    thumb = { track.getX() + w / 20 - t / 2, thumb.getY(), t, t };
    // travel's y is the thumb's top at the minimum, putting its centre on the track bottom: 320 -
    // 16 = 304. At the maximum the top is 304 - 256 = 48, centre 64, the track top.
    travel = { track.getX(), track.getBottom() - t / 2, w / 10, track.getHeight() };
    fill.setX (track.getX());
    fill.setWidth (w / 10);

    const int n = pips.size();
    const float spacing = (float) track.getHeight() / (float) (n - 1);

    // Pip 0 sits at the track bottom, the minimum, and the last at the top, 3.5 track widths to
    // the left: x = 76 - 42 = 34, spacing 256 / 9 ≈ 28.4.
    for (int i = 0; i < n; ++i)
        pips.set (i, { (int) ((float) track.getX() - 3.5f * (float) (w / 10)),
                       (int) ((float) track.getBottom() - (float) i * spacing) });

    setMouseDragSensitivity (track.getHeight());
}

void Slider::layOutHorizontal()
{
    const int w = getWidth(), h = getHeight();

    if (w == 0)
        return;

    // Mirrors the vertical layout: a bar h / 10 high just below the middle, inset by a sixth of
    // the width at each side, with pip 0 at its left end as the minimum.
    track = { w / 6, h / 2 + h / 10, w - w / 3, h / 10 };
    const int t = (int) (2.6666667f * (float) (h / 10));
    thumb = { thumb.getX(), track.getY() + h / 20 - t / 2, t, t };
    // travel's x is the thumb's left edge at the minimum, half a thumb left of the track, so the
    // thumb centre runs from the track's left to its right end.
    travel = { track.getX() - t / 2, track.getY(), track.getWidth(), h / 10 };
    fill.setPosition (track.getPosition());
    fill.setHeight (h / 10);

    const int n = pips.size();
    const float spacing = (float) track.getWidth() / (float) (n - 1);

    for (int i = 0; i < n; ++i)
        pips.set (i, { (int) ((float) i * spacing + (float) track.getX()),
                       (int) ((float) track.getY() - 3.5f * (float) (h / 10)) });

    setMouseDragSensitivity (track.getWidth());
}

void Slider::layOutRotary()
{
    // The knob is fitted to the shorter side.
    const int s = juce::jmin (getWidth(), getHeight());

    track = {};
    // The thumb is the knob, half the square and centred in it; with track empty only the knob
    // counts as track or thumb for the mouse.
    thumb = { s / 4, s / 4, s / 2, s / 2 };

    const auto centre = getKnobCentre();
    // The pip ring passes through the thumb's corners, √2 · s / 4 from the centre: for s = 128,
    // centre (64, 64) and radius (int) 45.25 = 45.
    const int pipRadius = (int) std::sqrt (2.0 * (s / 4) * (s / 4));
    const int n = pips.size();

    for (int i = 0; i < n; ++i)
        pips.set (i, getPointOnCircle (centre, pipRadius, getPipAngle (i, n)));

    // fill becomes the dot, (s / 2) / 6.8 on a side, 9 for s = 128, placed on the dot circle at
    // the value's angle.
    const int dotSize = (int) ((float) (s / 2) / 6.8f);
    fill.setSize (dotSize, dotSize);
    placeDotAt (getPointOnDotCircle (getNormalisedValue() * rotarySweep + rotaryStartAngle));

    // Makes the component square; the resized this causes is dropped by the guard.
    setSize (s, s);
    setMouseDragSensitivity (201);
}

void Slider::setPipScale()
{
    const int n = pips.size();
    int spacing = 0;

    if (getLook() == Look::rotary)
    {
        // Rotary pips are an eighth of the knob's width: 8 for s = 128.
        nominalPipSize = thumb.getWidth() / 8;

        // The step uses n rather than n - 1, so it is a little short of the
        // real distance between two pips.
        const int pipRadius = (int) std::sqrt (2.0 * thumb.getX() * thumb.getX());
        // thumb.getX() is s / 4 here, so this radius matches the one layOutRotary used.
        const auto first = juce::Point<double> (std::sin (rotaryStartAngle), -std::cos (rotaryStartAngle)) * pipRadius;
        const auto next = juce::Point<double> (std::sin (rotaryStartAngle + rotarySweep / n),
                                               -std::cos (rotaryStartAngle + rotarySweep / n)) * pipRadius;
        // For s = 128 and 10 pips, a 30 degree chord on radius 45 is about 23, well above 8.
        spacing = (int) first.getDistanceFrom (next);
    }
    else
    {
        nominalPipSize = thumb.getWidth() / 4;
        // Linear pips are a quarter of the thumb, 8 for a 32 thumb, against a spacing of 256 / 9 =
        // 28.
        spacing = (getLook() == Look::vertical ? track.getHeight() : track.getWidth()) / (n - 1);
    }

    // Crowded pips shrink to the spacing, and the ones not passed vanish.
    const bool crowded = spacing < nominalPipSize;
    bigPipDiameter = crowded ? spacing : nominalPipSize;
    smallPipSize = (int) (0.75f * (float) bigPipDiameter);
    // With 50 pips on that track the spacing is 256 / 49 = 5: big pips shrink to 5, smallPipSize
    // to 3, and pips not passed get diameter 0.
    smallPipDiameter = crowded ? 0 : smallPipSize;
}

//==============================================================================
void Slider::sliderValueChanged (juce::Slider*)
{
    // While gliding, the timer moves the thumb or dot towards the already set value, and endGlide
    // catches up when it stops.
    if (gliding)
        return;

    switch (getLook())
    {
        case Look::vertical:
            // e.g. normalised 0.5 on the 128 by 384 layout gives 304 - 128 = 176.
            thumb.setY ((int) (travel.getY() - travel.getHeight() * getNormalisedValue()));
            placeLinearFill();
            break;

        case Look::horizontal:
            thumb.setX ((int) (travel.getWidth() * getNormalisedValue() + travel.getX()));
            placeLinearFill();
            break;

        case Look::rotary:
            // The dot goes round the knob by the same share of the 300 degree sweep as the value
            // covers of its range.
            placeDotAt (getPointOnDotCircle (getNormalisedValue() * rotarySweep + rotaryStartAngle));
            break;

        case Look::other:
            break;
    }

    repaint();
}

void Slider::placeLinearFill()
{
    // The thumb is square, so half its width also locates its centre vertically.
    const int thumbCentre = thumb.getWidth() / 2;

    if (getLook() == Look::vertical)
    {
        fill.setY (thumb.getY() + thumbCentre);
        // The vertical fill runs from the thumb centre down to the track bottom: thumb top 176
        // gives y 192 and height 128.
        fill.setHeight (std::abs (track.getBottom() - (thumb.getY() + thumbCentre)));
    }
    else
    {
        // The horizontal fill keeps the x set by layOutHorizontal and reaches to the thumb centre.
        fill.setWidth (std::abs (track.getX() - (thumb.getX() + thumbCentre)));
    }
}

juce::Point<int> Slider::getKnobCentre() const noexcept
{
    return { thumb.getX() + thumb.getWidth() / 2, thumb.getY() + thumb.getWidth() / 2 };
}

float Slider::getDotRadius() const noexcept
{
    // The dot circle lies inside the knob, three eighths of its width from the centre: 24 for a 64
    // knob.
    return (float) (thumb.getWidth() / 2 - thumb.getWidth() / 8);
}

juce::Point<int> Slider::getPointOnDotCircle (double angle) const noexcept
{
    return getPointOnCircle (getKnobCentre(), getDotRadius(), angle);
}

void Slider::placeDotAt (juce::Point<int> centre) noexcept
{
    fill.setPosition (centre.x - fill.getWidth() / 2, centre.y - fill.getHeight() / 2);
}

float Slider::getAngleAroundKnob (juce::Point<int> point) const noexcept
{
    const auto centre = getKnobCentre();
    // Inverse of getPointOnCircle, 0 straight up and growing clockwise, but folded into (-π, π].
    // The scale's start reads back as -5π/6 and its end as 5π/6, so angles along the scale only
    // grow and comparisons never cross the gap at the bottom.
    return (float) std::atan2 ((double) (point.x - centre.x), (double) (centre.y - point.y));
}

//==============================================================================
bool Slider::isOnTrackOrThumb (juce::Point<int> position) const noexcept
{
    return track.contains (position) || thumb.contains (position);
}

bool Slider::isNearPip (juce::Point<int> position, int index, bool truncateDistance) const noexcept
{
    const auto distance = getDistance (position, pips[index]);
    // Reach is three quarters of the nominal pip size, 6 pixels for a size of 8.
    return (truncateDistance ? (float) (int) distance : distance) <= 0.75f * (float) nominalPipSize;
}

void Slider::mouseMove (const juce::MouseEvent& e)
{
    // A disabled slider keeps whatever cursor it had.
    if (! isEnabled())
        return;

    const auto p = e.getPosition();
    bool pointsAtSomething = isOnTrackOrThumb (p);

    // Truncated distance: a pip 6.9 pixels away still counts when the reach is 6.
    for (int i = 0; i < pips.size() && ! pointsAtSomething; ++i)
        pointsAtSomething = isNearPip (p, i, true);

    setMouseCursor (pointsAtSomething ? juce::MouseCursor::PointingHandCursor
                                      : juce::MouseCursor::NormalCursor);
}

void Slider::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    pressedPip = -1;
    pressedOnPip = false;

    if (isOnTrackOrThumb (p))
    {
        // A press on the track or thumb takes over from a glide, which stops and resyncs to the
        // value first.
        if (gliding)
            endGlide();

        sliderDragAllowed = true;
        juce::Slider::mouseDown (e);
        return;
    }

    // Drags are ignored until the next press on the track or thumb.
    sliderDragAllowed = false;

    // A disabled slider keeps its value.
    if (! isEnabled())
        return;

    // Measured exactly: on a crowded knob a truncated distance would let the
    // next pip win a press on the very centre of this one.
    for (int i = 0; i < pips.size(); ++i)
    {
        // No break, so the last pip in reach is the one kept.
        if (isNearPip (p, i, false))
        {
            pressedPip = i;
            pressedOnPip = true;
        }
    }
}

void Slider::mouseDrag (const juce::MouseEvent& e)
{
    // Drags change the value only when the press began on the track or thumb; one from a pip or
    // empty space does nothing.
    if (sliderDragAllowed)
        juce::Slider::mouseDrag (e);
}

void Slider::mouseUp (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();

    // A drag that started on the track or thumb ends wherever it is let go.
    if (isOnTrackOrThumb (p) || sliderDragAllowed)
    {
        if (gliding)
            endGlide();

        juce::Slider::mouseUp (e);
        return;
    }

    // A release after a press that hit neither track, thumb nor pip does nothing.
    if (! pressedOnPip)
        return;

    // The first pip in reach of the release decides; it must be the one pressed.
    for (int i = 0; i < pips.size(); ++i)
    {
        // Release reach is the big pip diameter, wider than the press reach: 8 against 6 for a
        // nominal size of 8.
        if (getDistance (p, pips[i]) > (float) bigPipDiameter)
            continue;

        if (i == pressedPip)
            startGlideToPip (i);

        return;
    }
}

void Slider::startGlideToPip (int index)
{
    const int n = pips.size();
    // Each pip maps to an equal share of the range: 0 to 10 with 10 pips, pip 3 gives 3/9 · 10 ≈
    // 3.33.
    const double stop = getMinimum() + ((float) index / (float) (n - 1)) * (getMaximum() - getMinimum());

    // Clicking the pip the value already sits at changes nothing and starts no glide.
    if (std::abs (stop - getValue()) <= 0.01)
        return;

    // The value changes now; the asynchronous listener call that follows is ignored while gliding,
    // so only the timer moves the thumb.
    setValue (stop, juce::sendNotificationAsync);

    const auto look = getLook();

    if (look == Look::other)
        return;

    // Read after setValue, so the target follows the value as it was set.
    const double norm = getNormalisedValue();

    if (look == Look::vertical)
    {
        glideStart = thumb.getPosition();
        glideTarget = { thumb.getX(), (int) (travel.getY() - travel.getHeight() * norm) };
    }
    else if (look == Look::horizontal)
    {
        glideStart = thumb.getPosition();
        glideTarget = { (int) (travel.getWidth() * norm + travel.getX()), thumb.getY() };
    }
    else
    {
        // The rotary glide starts at the dot's present angle and ends at the pip's angle, both on
        // the dot circle rather than the pip ring.
        glideStart = getPointOnDotCircle (getAngleAroundKnob (fill.getCentre()));
        glideTarget = getPointOnDotCircle (getPipAngle (index, n));
    }

    gliding = true;
    startTimerHz (frameRateHz);
}

//==============================================================================
void Slider::timerCallback()
{
    const bool arrived = getLook() == Look::rotary ? tickRotaryGlide() : tickLinearGlide();

    if (arrived || ! gliding)
        endGlide();

    repaint();
}

bool Slider::tickLinearGlide()
{
    const bool vertical = getLook() == Look::vertical;
    const int start = vertical ? glideStart.y : glideStart.x;
    const int target = vertical ? glideTarget.y : glideTarget.x;
    int position = vertical ? thumb.getY() : thumb.getX();

    // Accelerate until past the midpoint, then brake. The offset is capped
    // but may still fall while braking.
    const int midpoint = (start + target) / 2;
    // Speed grows by 0.1 per tick towards the target until the midpoint, then by 0.1 against it.
    // From rest the offset runs 0.1, 0.3, 0.6, 1.0, and being truncated it first moves the thumb
    // one pixel on the fourth tick.
    glideSpeed += midpoint < position ? -0.1f : 0.1f;
    glideOffset = juce::jlimit (-glideOffsetCap, glideOffsetCap, glideOffset + glideSpeed);
    position += (int) glideOffset;

    if (vertical)
        thumb.setY (position);
    else
        thumb.setX (position);

    placeLinearFill();

    // Equal start and target count as arrived.
    const bool reachedOrPassed = target > start ? position >= target
                                                : target < start ? position <= target : true;

    // Coming within 17 pixels of the target's top-left also counts; endGlide then puts the thumb
    // exactly where the value says.
    return reachedOrPassed || (int) getDistance (thumb.getPosition(), glideTarget) < 17;
}

bool Slider::tickRotaryGlide()
{
    const float startAngle = getAngleAroundKnob (glideStart);
    const float targetAngle = getAngleAroundKnob (glideTarget);
    const float dotAngle = getAngleAroundKnob (fill.getCentre());

    // Same easing in angle; the offset counts degrees and is turned into radians before being
    // added to the dot's angle.
    glideSpeed += dotAngle <= (startAngle + targetAngle) * 0.5f ? 0.1f : -0.1f;
    glideOffset = juce::jlimit (-glideOffsetCap, glideOffsetCap, glideOffset + glideSpeed);
    // The dot's position is truncated to pixels and its angle read back on the next tick, so that
    // rounding carries into the motion.
    placeDotAt (getPointOnDotCircle (dotAngle + glideOffset * pi / 180.0));

    // A big knob moves the dot further per tick than the arrival window is
    // wide, so stepping past the target also counts as arriving.
    const float newAngle = getAngleAroundKnob (fill.getCentre());
    const bool reachedOrPassed = targetAngle > startAngle ? newAngle >= targetAngle
                                                          : targetAngle < startAngle ? newAngle <= targetAngle : true;

    return reachedOrPassed || (int) getDistance (fill.getCentre(), glideTarget) <= 8;
}

void Slider::endGlide()
{
    glideSpeed = glideOffset = 0.0f;
    gliding = false;
    stopTimer();

    // The value may have changed from elsewhere while the thumb was moving.
    sliderValueChanged (this);
}

//==============================================================================
bool Slider::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        // Escape drops keyboard focus, so focusLost restores the unfocused colour.
        juce::Component::unfocusAllComponents();
        return true;
    }

    const int code = key.getKeyCode();
    int direction = 0;

    switch (getLook())
    {
        case Look::horizontal:
            direction = code == juce::KeyPress::rightKey ? 1 : code == juce::KeyPress::leftKey ? -1 : 0;
            break;

        case Look::vertical:
            direction = code == juce::KeyPress::upKey ? 1 : code == juce::KeyPress::downKey ? -1 : 0;
            break;

        case Look::rotary:
            direction = (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey) ? 1
                      : (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey) ? -1 : 0;
            break;

        case Look::other:
            break;
    }

    // Other keys, and every key for Look::other, are left to other handlers.
    if (direction == 0)
        return false;

    // Without an interval a key steps by range / pip count rather than range / (count - 1), so a
    // step falls short of a pip: 0 to 10 with 10 pips steps 1.0 while pips are 1.11 apart. Shift
    // doubles it.
    float step = getInterval() != 0.0 ? (float) getInterval()
                                      : (float) ((getMaximum() - getMinimum()) / pips.size());

    if (key.getModifiers().isShiftDown())
        step *= 2.0f;

    // Set with an asynchronous notification like a pip click, but with no glide.
    setValue ((float) getValue() + (float) direction * step, juce::sendNotificationAsync);
    return true;
}

//==============================================================================
void Slider::parentHierarchyChanged()
{
    // Lays out again and re-places the thumb or dot when the slider's parents change.
    resized();
    sliderValueChanged (this);
}

void Slider::enablementChanged()
{
    // Enabled restores the default colours; disabled gets a fixed set.
    if (isEnabled())
        setDefaultColourSlots (*this);
    else
        setColourSlots (*this, Colours::Black, Colours::Gray, Colours::Black, Colours::Black);

    juce::Slider::enablementChanged();
    repaint();
}

void Slider::focusGained (FocusChangeType)
{
    // The midground colour paints the leaf background, the linear thumb's ring and the rotary dot,
    // so focus changes all three.
    setColour (Tamsel::midgroundColourId, Colours::LightGray);
    repaint();
}

void Slider::focusLost (FocusChangeType)
{
    setColour (Tamsel::midgroundColourId, Colours::Gray);
    repaint();
}

//==============================================================================
void Slider::paint (juce::Graphics& g)
{
    const auto look = getLook();
    const bool linear = look == Look::vertical || look == Look::horizontal;

    g.setColour (findColour (Tamsel::midgroundColourId, false));
    // The leaf fills the whole component, rounded by 24 at its top-right and bottom-left corners.
    g.fillPath (createLeafShape (getLocalBounds().toFloat(), 24.0f));

    if (linear)
    {
        g.setColour (findColour (Tamsel::backgroundColourId, false));
        g.fillRoundedRectangle (track.toFloat(), 8.0f);
        g.setColour (findColour (Tamsel::highlightColourId, false));
        g.fillRoundedRectangle (fill.toFloat(), 8.0f);
    }

    g.setColour (findColour (Tamsel::foregroundColourId, false));
    g.fillEllipse (thumb.toFloat());

    if (look == Look::rotary)
    {
        g.setColour (findColour (Tamsel::midgroundColourId, false));
        g.fillEllipse (fill.toFloat());
    }
    else if (linear)
    {
        g.setColour (findColour (Tamsel::midgroundColourId, false));
        // A ring a quarter of the thumb's width thick, 8 for a 32 thumb.
        g.drawEllipse (thumb.toFloat(), (float) (thumb.getWidth() / 4));
    }

    // Pips are drawn last, over track and knob.
    paintPips (g);
}

void Slider::paintPips (juce::Graphics& g)
{
    const auto look = getLook();
    const auto notPassedColour = findColour (Tamsel::backgroundColourId, false);
    const auto passedColour = findColour (Tamsel::highlightColourId, false);

    // Near the thumb a passed pip grows with its distance from it.
    const auto linearPassedDiameter = [this] (int distance)
    {
        // With big 8 and small 6: distance 12 gives 8, distance 3 gives 3, distance 1 gives 2.
        return distance > bigPipDiameter ? bigPipDiameter : juce::jmax (smallPipDiameter / 3, distance);
    };

    // Exact ends light or unlight the whole ring only once a glide is over; during one, the dot's
    // position decides.
    const bool atMinimum = ! gliding && getValue() == getMinimum();
    const bool atMaximum = ! gliding && getValue() == getMaximum();
    const float dotAngle = getAngleAroundKnob (fill.getCentre());

    for (int i = 0; i < pips.size(); ++i)
    {
        const auto pip = pips[i];
        int diameter = smallPipSize;

        switch (look)
        {
            case Look::vertical:
                // Pips above the thumb's top edge are not yet passed; passed ones grow with their
                // distance below it.
                if (pip.y < thumb.getY())
                {
                    g.setColour (notPassedColour);
                    diameter = smallPipDiameter;
                }
                else
                {
                    g.setColour (passedColour);
                    diameter = linearPassedDiameter (pip.y - thumb.getY());
                }
                break;

            case Look::horizontal:
                // Pips right of the thumb's right edge are not yet passed; passed ones grow with
                // their distance left of it.
                if (pip.x > thumb.getRight())
                {
                    g.setColour (notPassedColour);
                    diameter = smallPipDiameter;
                }
                else
                {
                    g.setColour (passedColour);
                    diameter = linearPassedDiameter (thumb.getRight() - pip.x);
                }
                break;

            case Look::rotary:
            {
                // Pip i lights up once the dot has passed pip i - 1; the first
                // pip, where the scale starts, is always lit.
                diameter = bigPipDiameter;
                g.setColour (passedColour);

                if (i == 0 || atMaximum)
                    break;

                // Angle from the dot to pip i - 1; since angles grow along the scale, a negative
                // value means the dot has passed it.
                const float diff = getAngleAroundKnob (pips[i - 1]) - dotAngle;

                if (diff >= 0.0f || atMinimum)
                {
                    g.setColour (notPassedColour);
                    diameter = smallPipDiameter;
                }
                else if (diff > -0.4f)
                {
                    // Over the first 0.4 radians past pip i - 1 the pip grows: with big 8, diff
                    // -0.3 gives 0.5 · 8 = 4, and diff -0.1 gives the floor 8 / 3, truncated to 2.
                    diameter = (int) juce::jmax ((0.2f - diff) * (float) bigPipDiameter, (float) bigPipDiameter / 3.0f);
                }
                break;
            }

            case Look::other:
                break;
        }

        // Each pip is centred on its point, with the diameter halved in integers.
        g.fillEllipse ((float) (pip.x - diameter / 2), (float) (pip.y - diameter / 2),
                       (float) diameter, (float) diameter);
    }
}

} // namespace Tamsel

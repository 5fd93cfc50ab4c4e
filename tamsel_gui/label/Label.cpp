/*
 * Implements the toolkit's label on top of juce::Label. It listens to itself, so each text change
 * starts a flash on a 60 Hz timer unless animateOnChange is off, and it paints its own leaf-shaped
 * background and text. While the timer runs, the label shows its text, with prefix and postfix
 * unless markup is drawn. Once the timer stops, a placeholder, if one was set, takes the text's
 * place. The mouse handlers switch the background between Gray, LightGray and DarkGray, and a
 * click can replay the flash.
 */
namespace Tamsel
{
namespace LabelHelpers
{
    // Source texts are UTF-8.
    juce::String fromUtf8 (const char* text)
    {
        // A null pointer gives an empty string instead of being dereferenced.
        return text != nullptr ? juce::String (juce::CharPointer_UTF8 (text)) : juce::String();
    }
} // namespace LabelHelpers

void Label::FlashRamp::setTarget (float newTarget) noexcept
{
    // Only a new target restarts the ramp, so a repeated call keeps its progress. The remaining
    // distance is split evenly: from 0 to 1 over 25 steps gives 0.04 a step.
    if (newTarget != target)
    {
        target = newTarget;
        countdown = stepsToTarget;
        step = (target - currentValue) / (float) stepsToTarget;
    }
}

float Label::FlashRamp::getNextValue() noexcept
{
    // Once the countdown is spent, the exact target is returned, even if the summed steps left
    // currentValue slightly off it.
    if (countdown <= 0)
        return target;

    --countdown;
    currentValue += step;
    return currentValue;
}

Label::Label()
    : juce::Label (juce::String(), juce::String())
{
    // Clicks reach the label itself but never its child components.
    setInterceptsMouseClicks (true, false);
    juce::Label::setFont (Fonts::NowRegular.withHeight (14.0f));
    setJustificationType (juce::Justification::centred);

    setColour (Tamsel::backgroundColourId, Colours::Gray);
    setColour (Tamsel::foregroundColourId, Colours::White);
    setColour (Tamsel::highlightColourId, Colours::Cyan);

    // Listening to itself routes juce::Label's change notifications into labelTextChanged.
    addListener (this);
}

Label::~Label() = default;

void Label::setText (const char* text, juce::NotificationType notification)
{
    setText (LabelHelpers::fromUtf8 (text), notification);
}

void Label::setText (juce::String text, juce::NotificationType notification)
{
    juce::Label::setText (text, notification);
}

void Label::setPrefix (const char* text, juce::NotificationType notification)
{
    setAffix (prefix, text, notification);
}

void Label::setPostfix (const char* text, juce::NotificationType notification)
{
    setAffix (postfix, text, notification);
}

void Label::setAffix (juce::String& affix, const char* text, juce::NotificationType notification)
{
    affix = LabelHelpers::fromUtf8 (text);

    // Shows the value, with its new prefix or postfix, for a flash.
    if (notification != juce::dontSendNotification)
    {
        // The affixes live outside the juce::Label text, so the flash is started here directly
        // before listeners are told.
        labelTextChanged (this);

        // A listener may delete the label when it is told.
        const SafePointer<Label> alive (this);
        callChangeListeners();

        if (alive == nullptr)
            return;
    }

    repaint();
}

void Label::setPlaceholder (const char* text)
{
    setPlaceholder (LabelHelpers::fromUtf8 (text));
}

void Label::setPlaceholder (juce::String text)
{
    placeholder = text;
    // From here on, the placeholder replaces the text whenever the flash timer is idle.
    hasPlaceholder = true;
    repaint();
}

bool Label::reactsToMouse() const
{
    // While enabled, a label with a sub diagram always reacts. One with a placeholder reacts only
    // when it has text that a click could reveal.
    return isEnabled() && (hasSubDiagram || (hasPlaceholder && getText().isNotEmpty()));
}

bool Label::isAtRest() const
{
    // The timer runs through the whole flash, including the hold, so the text stays visible until
    // the timer stops.
    return hasPlaceholder && ! isTimerRunning();
}

void Label::labelTextChanged (juce::Label*)
{
    if (! animateOnChange)
        return;

    // Each change restarts the hold and turns the ramp toward full highlight. A change during the
    // fade-out reverses it from its current value.
    flashHoldTicks = flashHoldTicksAfterFade;
    flashRamp.setTarget (1.0f);
    startTimerHz (flashTimerHz);
}

void Label::timerCallback()
{
    // The phases run in order: ramp up, turn the ramp toward 0, fade, hold for 75 ticks (1.25 s at
    // 60 Hz), then stop. Paint also steps the ramp, so a ramp can take fewer than 25 ticks.
    if (flashRamp.isRunning())
    {
        repaint();
        flashRamp.getNextValue();
    }
    else if (flashRamp.target == 1.0f)
    {
        flashRamp.setTarget (0.0f);
    }
    else if (flashHoldTicks > 0)
    {
        --flashHoldTicks;
    }
    else
    {
        // Brings the placeholder back.
        repaint();
        stopTimer();
    }
}

void Label::mouseEnter (const juce::MouseEvent&)
{
    if (reactsToMouse())
    {
        setColour (Tamsel::backgroundColourId, Colours::LightGray);
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }
}

void Label::mouseExit (const juce::MouseEvent&)
{
    // Any colour other than Gray is reset, so leaving while pressed also clears the DarkGray.
    if (findColour (Tamsel::backgroundColourId, false) != Colours::Gray)
    {
        setColour (Tamsel::backgroundColourId, Colours::Gray);
        setMouseCursor (juce::MouseCursor::NormalCursor);
    }
}

void Label::mouseDown (const juce::MouseEvent&)
{
    if (reactsToMouse())
        setColour (Tamsel::backgroundColourId, Colours::DarkGray);
}

void Label::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // Only a press shown in DarkGray drops back to the LightGray hover colour.
    if (findColour (Tamsel::backgroundColourId, false) == Colours::DarkGray)
        setColour (Tamsel::backgroundColourId, Colours::LightGray);

    // A click shows the value again for the length of a flash.
    if (hasPlaceholder && ! e.mouseWasDraggedSinceMouseDown() && getText().isNotEmpty())
        labelTextChanged (this);
}

void Label::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    juce::Path leaf;
    // Only the top-right and bottom-left corners are rounded.
    leaf.addRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, cornerSize, cornerSize, false, true, true, false);
    g.setColour (findColour (Tamsel::backgroundColourId, false));
    g.fillPath (leaf);

    // Painting advances the flash ramp: 0 gives the foreground colour and 1 the highlight.
    const auto flash = flashRamp.getNextValue();
    g.setColour (findColour (Tamsel::foregroundColourId, false)
                     .interpolatedWith (findColour (Tamsel::highlightColourId, false), flash));

    const auto atRest = isAtRest();
    // Markup is detected on the bare text or placeholder, and a laid-out formula draws no prefix
    // or postfix.
    const auto markupSource = atRest ? placeholder : getText();

    if (markupEnabled && (markupSource.containsAnyOf ("^_") || markupSource.contains ("\\array")))
    {
        formatText (markupSource, getFont(), getJustificationType(),
                    markupInset, markupInset, w - 2 * markupInset, h - 2 * markupInset)
            .draw (g);
        return;
    }

    // At rest, the placeholder stands alone, without the affixes.
    const auto plainText = atRest ? placeholder : prefix + getText() + postfix;
    // A label smaller than its insets shows no text; any other shows all of it.
    drawTextInFull (g, plainText,
                    { plainTextInset, plainTextInset,
                      juce::jmax (0, w - 2 * plainTextInset), juce::jmax (0, h - 2 * plainTextInset) },
                    getJustificationType(), getFont());
}
} // namespace Tamsel

#pragma once

namespace Tamsel
{
class Diagram;

// The toolkit's text widget: a leaf-shaped label that shows prefix + text +
// postfix, or a placeholder at rest; flashes its text toward the highlight
// colour whenever the text changes; and lays out formula markup.
class Label : public juce::Label,
              public juce::Label::Listener,
              public juce::Timer
{
public:
    Label();
    ~Label() override;

    void setText (const char* text, juce::NotificationType notification);
    void setText (juce::String text, juce::NotificationType notification);

    void setPrefix (const char* text, juce::NotificationType notification);
    void setPostfix (const char* text, juce::NotificationType notification);

    void setPlaceholder (const char* text);
    void setPlaceholder (juce::String text);

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // Starts the change flash.
    void labelTextChanged (juce::Label* labelThatHasChanged) override;

    // One tick of the flash.
    void timerCallback() override;

protected:
    static constexpr int flashTimerHz = 60;
    static constexpr int flashHoldTicksAfterFade = 75;
    static constexpr float cornerSize = 24.0f;
    static constexpr int markupInset = 24;    // room for raised and lowered scripts
    static constexpr int plainTextInset = 12;

    // A linear ramp whose steps are taken by the timer and by every paint.
    struct FlashRamp
    {
        float currentValue = 0.0f;
        float target = 0.0f;
        float step = 0.0f;
        int countdown = 0;
        int stepsToTarget = 25;

        void setTarget (float newTarget) noexcept;
        float getNextValue() noexcept;
        bool isRunning() const noexcept { return countdown > 0; }
    };

    void setAffix (juce::String& affix, const char* text, juce::NotificationType notification);
    bool reactsToMouse() const;
    bool isAtRest() const;

    juce::String prefix;
    juce::String postfix;
    juce::String placeholder;
    bool animateOnChange = true;
    bool hasPlaceholder = false;
    bool markupEnabled = true;
    bool hasSubDiagram = false;
    int flashHoldTicks = 0;
    FlashRamp flashRamp;

private:
    friend class Diagram; // links the label to the diagram it opens

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Label)
};
} // namespace Tamsel

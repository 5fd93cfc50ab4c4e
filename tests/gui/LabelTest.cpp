/*
 * Exercises the Tamsel label's change flash, its placeholder display, its markup inset, how it
 * reacts to the mouse, its lifetime inside listener callbacks and how it squeezes text that is too
 * wide. The label's timer is driven by calling timerCallback directly, so every tick count in an
 * assertion is a number of callbacks, not elapsed time. The fixture places a LabelProbe, which
 * exposes the protected flash state, inside a 200x60 parent so it can be painted. Painted output
 * is compared against a fresh reference label that has the same bounds and justification.
 */
#include "GuiTestSupport.h"

#include <vector>

namespace
{
// Re-exports the protected ramp and hold counter through using-declarations, so tests can read the
// level, the target and the remaining hold without changing Tamsel::Label.
struct LabelProbe : Tamsel::Label
{
    using Tamsel::Label::flashRamp;
    using Tamsel::Label::flashHoldTicks;
};

class LabelTest : public ::testing::Test
{
protected:
    // The label must sit in a visible parent with non-empty bounds for snapshots to paint
    // anything. A width of 160 leaves room for the inset text measured in the markup and squeeze
    // tests.
    LabelTest()
    {
        parent.setSize (200, 60);
        parent.addAndMakeVisible (label);
        label.setBounds (0, 0, 160, 48);
    }

    // Shown at rest with nothing but the given plain text.
    juce::Image restingLook (const juce::String& text)
    {
        // A separate label is built rather than reusing the fixture's, so the image carries no
        // flash, hover or placeholder state. Copying the bounds and justification keeps the two
        // images pixel-aligned, and dontSendNotification keeps the reference from flashing.
        juce::Component referenceParent;
        Tamsel::Label reference;
        referenceParent.addAndMakeVisible (reference);
        reference.setBounds (label.getBounds());
        reference.setJustificationType (label.getJustificationType());
        reference.setText (text, juce::dontSendNotification);
        return GuiTest::snapshot (reference);
    }

    // Each call runs one timer step synchronously, whatever the timer's real interval is.
    void tick (int times)
    {
        for (int i = 0; i < times; ++i)
            label.timerCallback();
    }

    juce::Component parent;
    LabelProbe label;
};

// The leftmost column holding a pixel of white text on the label's gray body.
int leftmostTextColumn (const juce::Image& image)
{
    // Columns are scanned outermost, so the first hit is the leftmost. A red channel above 160
    // separates white glyph pixels from the gray body, and -1 means no text pixel was found.
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (x, y).getRed() > 160)
                return x;

    return -1;
}
} // namespace

TEST_F (LabelTest, FlashRisesFallsHoldsThenStops)
{
    // The counter is installed before setText, so each tick's repaint is judged by comparing the
    // count before and after that tick.
    auto& repaints = GuiTest::RepaintCounter::installOn (label);
    label.setText ("-3.0", juce::sendNotification);
    ASSERT_TRUE (label.isTimerRunning());

    struct Tick { bool repainted; float level, target; bool running; };
    std::vector<Tick> ticks;

    // The 500 cap stops a timer that never ends from looping forever; the exact length is asserted
    // afterwards.
    while (label.isTimerRunning() && ticks.size() < 500)
    {
        const auto before = repaints.count;
        label.timerCallback();
        ticks.push_back ({ repaints.count > before, label.flashRamp.currentValue,
                           label.flashRamp.target, label.isTimerRunning() });
    }

    // 25 steps up, one tick turning round, 25 down, 75 idle ticks, one to stop.
    ASSERT_EQ (ticks.size(), 127u);

    for (size_t i = 0; i < 25; ++i)
    {
        EXPECT_TRUE (ticks[i].repainted) << "rising tick " << i + 1;
        // The ramp moves a fixed 1/25 per tick: index 0 reaches 0.04 and index 24 reaches 1.0.
        EXPECT_NEAR (ticks[i].level, (float) (i + 1) / 25.0f, 1.0e-5f) << "rising tick " << i + 1;
    }

    // On index 25 the level is already 1 and only the target flips to 0, so nothing visible
    // changes.
    EXPECT_FALSE (ticks[25].repainted) << "the turning tick does not repaint";
    EXPECT_EQ (ticks[25].target, 0.0f);
    EXPECT_NEAR (ticks[25].level, 1.0f, 1.0e-5f);

    for (size_t i = 26; i < 51; ++i)
    {
        EXPECT_TRUE (ticks[i].repainted) << "falling tick " << i + 1;
        // The level falls by 1/25 per tick: index 26 gives 0.96 and index 50 gives 0.
        EXPECT_NEAR (ticks[i].level, 1.0f - (float) (i - 25) / 25.0f, 1.0e-5f) << "falling tick " << i + 1;
    }

    // For the 75 hold ticks the drawn state does not change, so none of them repaints.
    for (size_t i = 51; i < 126; ++i)
        EXPECT_FALSE (ticks[i].repainted) << "holding tick " << i + 1;

    EXPECT_TRUE (ticks[126].repainted) << "the stop repaints";
    EXPECT_FALSE (ticks[126].running);
}

// Painting also advances the ramp, so a tick followed by a snapshot takes two steps. The 25 steps
// of the rise are then covered in 13 iterations, the last step ending at 1.0.
TEST_F (LabelTest, EveryPaintTakesOneMoreStep)
{
    label.setText ("-3.0", juce::sendNotification);

    int ticks = 0;
    for (; label.flashRamp.isRunning() && ticks < 50; ++ticks)
    {
        label.timerCallback();
        GuiTest::snapshot (label);
    }

    EXPECT_EQ (ticks, 13);
    EXPECT_NEAR (label.flashRamp.currentValue, 1.0f, 1.0e-5f);
}

TEST_F (LabelTest, ANewChangeRestartsTheHoldAndTurnsTheRampBackUp)
{
    label.setText ("1", juce::sendNotification);
    // After 25 rising ticks and one turning tick, tick 30 is four steps into the fall: the level
    // is about 0.84 and the target is 0.
    tick (30); // falling
    const auto level = label.flashRamp.currentValue;
    ASSERT_LT (label.flashRamp.target, 0.5f);

    // A change mid-fall points the target back to 1 and refills the hold to 75. The next tick
    // therefore raises the level from where it stood instead of restarting from 0.
    label.setText ("2", juce::sendNotification);
    EXPECT_EQ (label.flashRamp.target, 1.0f);
    EXPECT_EQ (label.flashHoldTicks, 75);
    tick (1);
    EXPECT_GT (label.flashRamp.currentValue, level);
}

TEST_F (LabelTest, SameTextNeitherRepaintsNorFlashes)
{
    label.setText ("1", juce::dontSendNotification);
    auto& repaints = GuiTest::RepaintCounter::installOn (label);

    // Setting identical text with notification neither repaints nor flashes.
    label.setText ("1", juce::sendNotification);
    EXPECT_EQ (repaints.count, 0);
    EXPECT_FALSE (label.isTimerRunning());

    // Different text without notification repaints but does not flash, so the flash follows the
    // notification rather than the text change itself.
    label.setText ("2", juce::dontSendNotification);
    EXPECT_GT (repaints.count, 0);
    EXPECT_FALSE (label.isTimerRunning());
}

TEST_F (LabelTest, PlaceholderAtRestValueDuringTheFlash)
{
    label.setPlaceholder ("Gain");
    label.setPrefix ("x ", juce::dontSendNotification);
    label.setPostfix (" dB", juce::dontSendNotification);
    label.setText ("-3.0", juce::dontSendNotification);
    EXPECT_FALSE (label.isTimerRunning()) << "a placeholder does not flash";

    // At rest the placeholder replaces the value, prefix and postfix included, and the label
    // matches a plain label showing only Gain.
    EXPECT_TRUE (GuiTest::imagesEqual (GuiTest::snapshot (label), restingLook ("Gain")));

    // Each cause must start the flash on its own. Setting the same prefix or postfix again with
    // notification still flashes, unlike identical text. A full press, release and exit click also
    // starts it.
    const struct { const char* cause; std::function<void (LabelProbe&)> change; } causes[] = {
        { "text",    [] (LabelProbe& l) { l.setText ("-6.0", juce::sendNotification); } },
        { "prefix",  [] (LabelProbe& l) { l.setPrefix ("x ", juce::sendNotification); } },
        { "postfix", [] (LabelProbe& l) { l.setPostfix (" dB", juce::sendNotification); } },
        { "click",   [] (LabelProbe& l) { l.mouseDown (GuiTest::mouseEvent (l, { 5, 5 }));
                                          l.mouseUp (GuiTest::mouseEvent (l, { 5, 5 }));
                                          l.mouseExit (GuiTest::mouseEvent (l, { 5, 5 })); } },
    };

    for (const auto& c : causes)
    {
        c.change (label);
        ASSERT_TRUE (label.isTimerRunning()) << c.cause;

        // 60 ticks pass the 51 ticks of rise and fall and land in the hold. There the label draws
        // prefix, value and postfix exactly as a plain label would.
        tick (60); // into the hold, back at the foreground colour
        EXPECT_TRUE (GuiTest::imagesEqual (GuiTest::snapshot (label), restingLook ("x " + label.getText() + " dB")))
            << "value shown during the flash after a " << c.cause << " change";

        // 100 more ticks exceed the rest of the 127-tick cycle, after which the timer has stopped
        // and the placeholder is back.
        tick (100);
        EXPECT_FALSE (label.isTimerRunning());
        EXPECT_TRUE (GuiTest::imagesEqual (GuiTest::snapshot (label), restingLook ("Gain"))) << c.cause;
    }
}

TEST_F (LabelTest, MarkupIsInsetFurtherAndDropsPrefixAndPostfix)
{
    label.setJustificationType (juce::Justification::topLeft);

    // With top-left justification, plain text starts between 12 and 17 pixels from the left edge.
    label.setText ("b0", juce::dontSendNotification);
    const auto plain = leftmostTextColumn (GuiTest::snapshot (label));
    EXPECT_GE (plain, 12);
    EXPECT_LT (plain, 18);

    // Text such as b_0, which the label treats as markup, starts between 24 and 29 pixels in.
    label.setText ("b_0", juce::dontSendNotification);
    const auto markup = GuiTest::snapshot (label);
    EXPECT_GE (leftmostTextColumn (markup), 24);
    EXPECT_LT (leftmostTextColumn (markup), 30);

    // Setting a prefix and a postfix leaves the markup image unchanged pixel for pixel, so markup
    // ignores both.
    label.setPrefix ("x = ", juce::dontSendNotification);
    label.setPostfix (" dB", juce::dontSendNotification);
    EXPECT_TRUE (GuiTest::imagesEqual (GuiTest::snapshot (label), markup));

    // Plain text with a prefix and postfix set differs from the bare text, so dropping them
    // applies only to markup.
    label.setText ("b0", juce::dontSendNotification);
    EXPECT_FALSE (GuiTest::imagesEqual (GuiTest::snapshot (label), restingLook ("b0")));
}

TEST_F (LabelTest, HoverAndPressColoursOnlyWhereTheLabelReactsToTheMouse)
{
    using namespace Tamsel::Colours;

    const struct
    {
        const char* label;
        bool opensSubDiagram, hasPlaceholder;
        const char* text;
        bool enabled;
        bool reacts, clickFlashes;
    } cases[] = {
        { "plain",                       false, false, "1", true,  false, false },
        { "placeholder and value",       false, true,  "1", true,  true,  true },
        { "placeholder, empty value",    false, true,  "",  true,  false, false },
        { "sub-diagram",                 true,  false, "",  true,  true,  false },
        { "placeholder, value, disabled", false, true, "1", false, false, false },
    };

    // Each case builds its own host, label and diagrams, so no hover, press or flash state carries
    // over into the next case.
    for (const auto& c : cases)
    {
        juce::Component host;
        LabelProbe l;
        Tamsel::Diagram nested;
        Tamsel::Diagram linker;
        host.addAndMakeVisible (l);
        l.setBounds (0, 0, 100, 40);

        // setSubDiagram links the label to nested. The table expects a linked label to react to
        // the mouse, but a click on it does not flash.
        if (c.opensSubDiagram)
            linker.setSubDiagram (l, nested);
        if (c.hasPlaceholder)
            l.setPlaceholder ("Gain");

        l.setText (c.text, juce::dontSendNotification);
        l.setEnabled (c.enabled);

        // The lookup passes false, so only a colour set on the label itself counts. The reacting
        // labels go LightGray on hover and DarkGray while pressed, and every label returns to Gray
        // on exit.
        const auto slot0 = [&l] { return l.findColour (Tamsel::backgroundColourId, false); };
        const auto cursor = [&l] { return l.getMouseCursor(); };

        l.mouseEnter (GuiTest::mouseEvent (l, { 5, 5 }));
        EXPECT_EQ (slot0(), c.reacts ? LightGray : Gray) << c.label;
        EXPECT_EQ (cursor(), juce::MouseCursor (c.reacts ? juce::MouseCursor::PointingHandCursor
                                                         : juce::MouseCursor::NormalCursor)) << c.label;

        l.mouseDown (GuiTest::mouseEvent (l, { 5, 5 }));
        EXPECT_EQ (slot0(), c.reacts ? DarkGray : Gray) << c.label;

        l.mouseUp (GuiTest::mouseEvent (l, { 5, 5 }));
        EXPECT_EQ (slot0(), c.reacts ? LightGray : Gray) << c.label;
        // A released click flashes only the enabled label that shows a placeholder over a
        // non-empty value.
        EXPECT_EQ (l.isTimerRunning(), c.clickFlashes) << c.label;

        l.mouseExit (GuiTest::mouseEvent (l, { 5, 5 }));
        EXPECT_EQ (slot0(), Gray) << c.label;
        EXPECT_EQ (cursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor)) << c.label;
    }
}

TEST_F (LabelTest, DraggedClickDoesNotFlash)
{
    label.setPlaceholder ("Gain");
    label.setText ("1", juce::dontSendNotification);

    label.mouseDown (GuiTest::mouseEvent (label, { 5, 5 }));
    // A release flagged as dragged does not count as a click, so the value is not flashed.
    label.mouseUp (GuiTest::mouseEvent (label, { 40, 5 }, { .dragged = true }));
    EXPECT_FALSE (label.isTimerRunning());
}

TEST_F (LabelTest, LeavingResetsAnyBodyColourEvenWhenDisabled)
{
    // Magenta and the pointing cursor are set directly on a disabled label. mouseExit must still
    // restore Gray and the normal cursor, whatever set them and whether or not the label is
    // enabled.
    label.setColour (Tamsel::backgroundColourId, Tamsel::Colours::Magenta);
    label.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    label.setEnabled (false);

    label.mouseExit (GuiTest::mouseEvent (label, { 5, 5 }));
    EXPECT_EQ (label.findColour (Tamsel::backgroundColourId, false), Tamsel::Colours::Gray);
    EXPECT_EQ (label.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

TEST (LabelLifetime, LabelDeletedByAListenerOfItsPrefixOrPostfixIsNotTouchedAgain)
{
    struct Deleter : public juce::Label::Listener
    {
        // Holds a reference to the owning pointer, so reset() destroys the label the test created
        // while the label's own notification is still on the stack.
        explicit Deleter (std::unique_ptr<Tamsel::Label>& l) : label (l) {}
        void labelTextChanged (juce::Label*) override { label.reset(); }
        std::unique_ptr<Tamsel::Label>& label;
    };

    for (const bool prefix : { true, false })
    {
        juce::Component parent;
        parent.setSize (200, 60);
        auto label = std::make_unique<Tamsel::Label>();
        parent.addAndMakeVisible (*label);
        label->setBounds (0, 0, 160, 48);
        Deleter deleter (label);
        label->addListener (&deleter);

        if (prefix)
            label->setPrefix ("g = ", juce::sendNotification);
        else
            label->setPostfix (" dB", juce::sendNotification);

        // A null pointer shows the label was destroyed inside setPrefix or setPostfix; the call
        // must then return without using it.
        EXPECT_EQ (label, nullptr) << (prefix ? "prefix" : "postfix");
    }
}

TEST_F (LabelTest, TextTooWideIsSqueezedThenDrawnSmallerButNeverCut)
{
    // The label's text box is 136 pixels wide; the font is 14 pixels high.
    const struct
    {
        // Gain fits as it is; the second text only needs a horizontal squeeze; the last two also
        // need a smaller height, because squeezing alone stops at Tamsel::minimumTextSqueeze.
        const char* text;
        bool squeezed, smaller;
    } cases[] = {
        { "Gain", false, false },
        { "Milliseconds of pre-delay", true, false },
        { "Milliseconds of pre-delay, twice as long", true, true },
        { "-0.000000000000000000000001234 dB", true, true },
    };

    for (const auto& c : cases)
    {
        label.setText (c.text, juce::dontSendNotification);
        const auto drawn = GuiTest::glyphsDrawnBy (label);
        ASSERT_FALSE (drawn.empty()) << c.text;

        // Comparing the drawn glyph numbers against the glyphs of the whole string shows that no
        // character was elided or cut.
        EXPECT_EQ (GuiTest::numbersOf (drawn), GuiTest::glyphsOf (c.text, label.getFont())) << c.text << ": every character";

        for (const auto& glyph : drawn)
            EXPECT_TRUE (label.getLocalBounds().toFloat().contains (glyph.ink)) << c.text << ": inside the label";

        // Only the first glyph's font is inspected. A scale below 1 means squeezed, and a height
        // below 14 means drawn smaller.
        const auto& font = drawn.front().font;
        EXPECT_EQ (font.getHorizontalScale() < 1.0f, c.squeezed) << c.text;
        EXPECT_GE (font.getHorizontalScale(), Tamsel::minimumTextSqueeze) << c.text;
        EXPECT_EQ (font.getHeight() < 14.0f, c.smaller) << c.text;
    }
}

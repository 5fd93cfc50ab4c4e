/*
 * Exercises the toolkit button by calling its mouse, key, focus and timer callbacks directly, then
 * reading back painted pixels, toggle state, colour slots and slide-switch geometry. The fixture
 * sizes the button to 100 by 40, adds it to a test window and counts listener announcements, so
 * every test starts from a white, unpressed, enabled button with zero clicks. Animation is driven
 * one step at a time through tickAndPaint, which pairs each timer tick with one pixel sample, so
 * flash and slide counts depend on that pairing. SlideSwitchTest reuses the fixture with the
 * slide-switch style set, and the lifetime test builds its own window so the button can be deleted
 * mid-callback.
 */
#include <gtest/gtest.h>
#include "WidgetTestSupport.h"

using namespace WidgetTestSupport;
using Style = Tamsel::Button::ButtonStyle;

namespace
{
// Renders a colour with its alpha as text, for failure messages only, so a mismatch shows both
// channels instead of an opaque object.
std::string describe (juce::Colour c)
{
    return c.toDisplayString (true).toStdString();
}

// Counts buttonClicked calls; tests compare clicks with the number of announcements a press, key
// or release should make.
struct ClickCounter : public juce::Button::Listener
{
    void buttonClicked (juce::Button*) override { ++clicks; }
    int clicks = 0;
};

class ButtonTest : public ::testing::Test
{
protected:
    // The size is set before the button joins the window so the centre sample at (50, 20) falls
    // inside the body; the listener is attached here so no test has to remember it.
    ButtonTest()
    {
        button.setSize (100, 40);
        window.add (button);
        button.addListener (&counter);
    }

    // Samples the centre of the 100 by 40 body, away from the rounded corners and from any text.
    juce::Colour bodyColour() { return pixelAt (button, { 50, 20 }); }

    // Ticks the timer the way JUCE would: each tick that asks for a repaint
    // is followed by one paint, which also advances the flash.
    juce::Colour tickAndPaint()
    {
        // Called directly rather than by a real timer, so each test decides exactly how many steps
        // run; the paint that follows comes from the bodyColour sample.
        button.timerCallback();
        return bodyColour();
    }

    // Returns the 1-based tick on which the timer was found stopped, or -1 if it still runs after
    // limit ticks; for example a timer that stops during the first tick gives 1.
    int ticksUntilTimerStops (int limit = 200)
    {
        for (int tick = 1; tick <= limit; ++tick)
        {
            tickAndPaint();

            if (! button.isTimerRunning())
                return tick;
        }

        return -1;
    }

    // Declared before the button so the window outlives the button that was added to it.
    Window window;
    Tamsel::Button button;
    ClickCounter counter;
};
} // namespace

TEST_F (ButtonTest, PressFlashRisesHoldsWhileMouseIsDownFallsAndStops)
{
    const auto white = Tamsel::Colours::White, gray = Tamsel::Colours::Gray;
    // The flash starts from the plain enabled fill, so white is the baseline every later red value
    // is compared against.
    ASSERT_EQ (bodyColour(), white);

    // Keeps a mouse button reported as held until release() below, which is what the hold phase of
    // this test relies on.
    ScopedMouseButtonDown mouseButton;
    button.mouseDown (mouseEvent (button, { 50, 20 }));
    EXPECT_TRUE (button.isTimerRunning());

    // 17 steps, two per painted tick: the flash is full on the ninth tick.
    std::vector<int> reds;

    // Nine ticks at two steps each reach step 17 on the ninth; red falls from white's towards
    // gray's, so each recorded red must be strictly below the previous one.
    for (int tick = 1; tick <= 9; ++tick)
        reds.push_back (tickAndPaint().getRed());

    for (size_t i = 1; i < 8; ++i)
        EXPECT_LT (reds[i], reds[i - 1]) << "rising, tick " << i + 1;

    // The eighth tick must still be short of gray and only the ninth reaches it, which pins the
    // flash to 17 steps rather than fewer.
    EXPECT_GT (reds[7], gray.getRed()) << "full before the ninth tick";
    EXPECT_EQ (reds[8], gray.getRed());

    juce::Colour colour;

    // Twenty more ticks with the mouse still held must leave the colour at gray and the timer
    // running.
    for (int tick = 0; tick < 20; ++tick)
        colour = tickAndPaint();

    EXPECT_EQ (colour, gray) << "the flash holds while the mouse is down: " << describe (colour);
    EXPECT_TRUE (button.isTimerRunning());

    mouseButton.release();
    button.mouseUp (mouseEvent (button, { 50, 20 }));

    int ticks = 0;

    // Counts ticks until white is back, capped at 50 so a flash that never falls still ends the
    // loop; the timer must be running on every tick, including the one that reaches white.
    do
    {
        colour = tickAndPaint();
        ++ticks;
        EXPECT_TRUE (button.isTimerRunning()) << "stopped before the flash fell back, tick " << ticks;
    }
    while (colour != white && ticks < 50);

    EXPECT_EQ (ticks, 9) << "falls over 17 steps once the mouse is up";
    // Once white is reached the timer must stop on the very next tick, so the animation does not
    // keep running idle.
    EXPECT_EQ (ticksUntilTimerStops (3), 1);
}

// Only an enabled toggle that is on fills Cyan; a plain button shows White whatever its toggle
// state, and disabled buttons show Gray in either style.
TEST_F (ButtonTest, FillComesFromTheSlotsByStyleStateAndEnablement)
{
    const struct
    {
        Style style;
        bool on, enabled;
        juce::Colour expected;
    } cases[] = {
        { Style::plain,  false, true,  Tamsel::Colours::White },
        { Style::toggle, false, true,  Tamsel::Colours::White },
        { Style::toggle, true,  true,  Tamsel::Colours::Cyan },
        { Style::plain,  true,  true,  Tamsel::Colours::White },
        { Style::plain,  false, false, Tamsel::Colours::Gray },
        { Style::toggle, true,  false, Tamsel::Colours::Gray },
    };

    for (const auto& c : cases)
    {
        // A fresh button per row keeps style, toggle and enablement from leaking between rows; it
        // joins the fixture's window so it can be painted.
        Tamsel::Button b;
        b.setSize (100, 40);
        window.add (b);
        b.setButtonStyle (c.style);
        b.setToggleState (c.on, juce::dontSendNotification);
        b.setEnabled (c.enabled);

        // The pixel is sampled a second time only to put the actual colour into the failure
        // message.
        EXPECT_EQ (pixelAt (b, { 50, 20 }), c.expected)
            << "style " << (int) c.style << " on " << c.on << " enabled " << c.enabled
            << ": got " << describe (pixelAt (b, { 50, 20 }));
    }
}

TEST_F (ButtonTest, TextIsBlackWhateverTheSlots)
{
    button.setButtonText ("Schroeder");
    // The snapshot covers the whole button, so the text is rendered over the body fill it sits on.
    const auto image = button.createComponentSnapshot (button.getLocalBounds());
    bool foundBlack = false;

    // Scans the inner rectangle from 12 to 87 by 12 to 27 and stops at the first exactly black
    // pixel; anti-aliased glyph edges need not be black, but some stroke pixel must be.
    for (int y = 12; y < 28 && ! foundBlack; ++y)
        for (int x = 12; x < 88 && ! foundBlack; ++x)
            foundBlack = image.getPixelAt (x, y) == Tamsel::Colours::Black;

    EXPECT_TRUE (foundBlack);
}

// Top-right rounds unless the right or top edge is connected, bottom-left rounds unless the left
// or bottom edge is connected, and the other two corners stay square in every row.
TEST_F (ButtonTest, LeafCornersFollowTheConnectedEdges)
{
    const struct
    {
        int edges;
        bool topRightRounded, bottomLeftRounded;
    } cases[] = {
        { 0, true, true },
        { juce::Button::ConnectedOnRight, false, true },
        { juce::Button::ConnectedOnTop, false, true },
        { juce::Button::ConnectedOnLeft, true, false },
        { juce::Button::ConnectedOnBottom, true, false },
        { juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight, false, false },
        { juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnTop, false, false },
    };

    // Edge pixels are slightly anti-aliased; corner pixels one in from the edges.
    const auto isFilled = [this] (int x, int y) { return pixelAt (button, { x, y }).getAlpha() > 200; };

    for (const auto& c : cases)
    {
        // Each row replaces the connected edges, so no row depends on the one before; (98, 1) and
        // (1, 38) sit one pixel in from the 100 by 40 corners.
        button.setConnectedEdges (c.edges);
        EXPECT_TRUE (isFilled (1, 1)) << "top-left is always square, edges " << c.edges;
        EXPECT_TRUE (isFilled (98, 38)) << "bottom-right is always square, edges " << c.edges;
        EXPECT_EQ (! isFilled (98, 1), c.topRightRounded) << "top-right, edges " << c.edges;
        EXPECT_EQ (! isFilled (1, 38), c.bottomLeftRounded) << "bottom-left, edges " << c.edges;
    }
}

// A plain button is on only while pressed: mouseDown turns it on and announces once, mouseUp turns
// it off without a second announcement.
TEST_F (ButtonTest, PlainButtonIsOnWhilePressedAndTellsListenersOnceAtThePress)
{
    button.mouseDown (mouseEvent (button, { 50, 20 }));
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (counter.clicks, 1);

    button.mouseUp (mouseEvent (button, { 50, 20 }));
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (counter.clicks, 1) << "going off is not announced";
}

TEST_F (ButtonTest, ToggleButtonFlipsOnEachClick)
{
    // click presses and releases; each full click flips a toggle and announces once, giving two
    // clicks for two flips.
    button.setButtonStyle (Style::toggle);

    click (button, { 50, 20 });
    EXPECT_TRUE (button.getToggleState());
    click (button, { 50, 20 });
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (counter.clicks, 2);
}

// The press has already counted one click; disabling mid-press and releasing must still turn the
// plain button off without announcing again.
TEST_F (ButtonTest, PlainButtonDisabledWhilePressedIsReleased)
{
    ScopedMouseButtonDown mouseButton;
    button.mouseDown (mouseEvent (button, { 50, 20 }));
    ASSERT_TRUE (button.getToggleState());

    button.setEnabled (false);
    button.mouseUp (mouseEvent (button, { 50, 20 }));

    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (counter.clicks, 1);
}

// A toggle disabled between press and release must drop back to buttonNormal and must not flip on.
TEST_F (ButtonTest, ToggleButtonDisabledWhilePressedLeavesThePressedState)
{
    button.setButtonStyle (Style::toggle);
    button.mouseDown (mouseEvent (button, { 50, 20 }));
    ASSERT_EQ (button.getState(), juce::Button::buttonDown);

    button.setEnabled (false);
    button.mouseUp (mouseEvent (button, { 50, 20 }));

    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
    EXPECT_FALSE (button.getToggleState());
}

TEST_F (ButtonTest, DisabledButtonIgnoresPressDragAndRelease)
{
    // Each style is re-enabled, reset to off and laid out with resized before the thumb is
    // captured, so the captured thumb matches the off position before the button is disabled.
    for (auto style : { Style::plain, Style::toggle, Style::slideSwitch })
    {
        button.setEnabled (true);
        button.setButtonStyle (style);
        button.setToggleState (false, juce::dontSendNotification);
        button.resized();
        const auto thumb = button.getThumbBounds();
        button.setEnabled (false);

        // A press at x 30 sits on the off thumb and a release at x 90 lies past the track's right
        // end, the gesture that would turn an enabled switch on.
        const juce::Point<int> press { 30, 20 }, release { 90, 20 };
        button.mouseDown (mouseEvent (button, press));
        button.mouseDrag (mouseEvent (button, release, press, true));
        button.mouseUp (mouseEvent (button, release, press, true));

        EXPECT_FALSE (button.getToggleState()) << "style " << (int) style;
        EXPECT_FALSE (button.isTimerRunning()) << "style " << (int) style;
        EXPECT_EQ (button.getThumbBounds(), thumb) << "style " << (int) style;
        // The right arrow, which slides an enabled switch on, must not be handled either.
        EXPECT_FALSE (button.keyPressed (juce::KeyPress (juce::KeyPress::rightKey))) << "style " << (int) style;
    }

    // Counted across all three styles, so none of them may announce anything while disabled.
    EXPECT_EQ (counter.clicks, 0);
}

TEST_F (ButtonTest, SlotsFollowFocusAndEnablement)
{
    // Reads colour slots 0 to 3 without falling back to parent colours, so only values set on the
    // button itself count.
    const auto slots = [this]
    {
        return std::vector<juce::Colour> { button.findColour (0, false), button.findColour (1, false),
                                           button.findColour (2, false), button.findColour (3, false) };
    };
    using namespace Tamsel::Colours;

    button.focusGained (juce::Component::focusChangedDirectly);
    // Gaining focus lightens the midground slot to LightGray.
    EXPECT_EQ (button.findColour (Tamsel::midgroundColourId, false), LightGray);

    button.setEnabled (false);
    EXPECT_EQ (slots(), (std::vector<juce::Colour> { Black, Gray, Gray, Gray }));
    button.setEnabled (true);
    // Re-enabling restores the unfocused slots, not the LightGray focus look set above.
    EXPECT_EQ (slots(), (std::vector<juce::Colour> { Black, Gray, White, Cyan })) << "focus look is not restored";

    button.setButtonStyle (Style::slideSwitch);
    button.setEnabled (false);
    // A disabled slide switch keeps Black in its last two slots, unlike the Gray used by the other
    // styles.
    EXPECT_EQ (slots(), (std::vector<juce::Colour> { Black, Gray, Black, Black }));
}

//==============================================================================
class SlideSwitchTest : public ButtonTest
{
protected:
    // Runs after the base constructor, so the switch starts sized, in the window and with the
    // counter attached.
    SlideSwitchTest() { button.setButtonStyle (Style::slideSwitch); }

    void finishSlide()
    {
        // Capped at 120 ticks; a failed ASSERT here returns only from this helper, and the calling
        // test then goes on.
        const int ticks = ticksUntilTimerStops (120);
        ASSERT_GT (ticks, 0) << "the thumb never arrived";
    }
};

TEST_F (SlideSwitchTest, GeometryFollowsTheToggleState)
{
    // On 100 by 40 the track is half the width, centred; the thumb is half the track; the fill
    // runs from the track's left edge to the thumb's centre, 25 + 12 = 37, so its width is 12.
    EXPECT_EQ (button.getTrackBounds(), juce::Rectangle<int> (25, 10, 50, 20));
    EXPECT_EQ (button.getThumbBounds(), juce::Rectangle<int> (25, 10, 25, 20));
    EXPECT_EQ (button.getFillBounds(), juce::Rectangle<int> (25, 10, 12, 20));

    button.setToggleState (true, juce::dontSendNotification);
    button.resized();
    // On moves the thumb to the track's right half, 50 to 75, and the fill reaches its centre at
    // 62, a width of 37.
    EXPECT_EQ (button.getThumbBounds(), juce::Rectangle<int> (50, 10, 25, 20));
    EXPECT_EQ (button.getFillBounds(), juce::Rectangle<int> (25, 10, 37, 20));

    button.setButtonStyle (Style::toggle);
    // Other styles have no switch geometry at all.
    EXPECT_TRUE (button.getThumbBounds().isEmpty() && button.getTrackBounds().isEmpty());
}

TEST_F (SlideSwitchTest, ReleasePositionDecidesNotWhereTheThumbWasDragged)
{
    const struct
    {
        juce::Point<int> press, release;
        bool dragged;
        bool slides, endsOn;
    } cases[] = {
        { { 30, 20 }, { 45, 20 }, true,  true,  false }, // thumb dragged right, let go left of the middle
        { { 30, 20 }, { 51, 20 }, true,  true,  true },
        { { 30, 20 }, { 95, 38 }, true,  true,  true },  // off the track, but the drag began on the thumb
        { { 5, 5 },   { 60, 20 }, false, true,  true },  // a release inside the track counts
        { { 5, 5 },   { 95, 38 }, false, false, false }, // neither
        { { 60, 20 }, { 60, 20 }, false, true,  true },  // a click on the track's right half
    };

    for (const auto& c : cases)
    {
        // Every row starts off, with the thumb laid out at 25 and the click count cleared.
        button.setToggleState (false, juce::dontSendNotification);
        button.resized();
        counter.clicks = 0;

        button.mouseDown (mouseEvent (button, c.press));

        if (c.dragged)
            button.mouseDrag (mouseEvent (button, c.release, c.press, true));

        // The dragged flag is passed on the release as well, so mouseUp knows whether a drag took
        // place.
        button.mouseUp (mouseEvent (button, c.release, c.press, c.dragged));
        EXPECT_EQ (button.getToggleState(), c.endsOn) << "release at " << c.release.toString();
        EXPECT_EQ (button.isTimerRunning(), c.slides) << "release at " << c.release.toString();
        // Only a release that ends on is announced; sliding back to off is not.
        EXPECT_EQ (counter.clicks, c.endsOn ? 1 : 0) << "release at " << c.release.toString();

        if (c.slides)
        {
            finishSlide();
            // After the slide settles the thumb rests at 50 when on or 25 when off, with the fill
            // still ending at the thumb's centre.
            EXPECT_EQ (button.getThumbBounds().getX(), c.endsOn ? 50 : 25);
            EXPECT_EQ (button.getFillBounds().getRight(), button.getThumbBounds().getCentreX());
        }
    }
}

TEST_F (SlideSwitchTest, DragPushesTheThumbByAQuarterOfTheDistanceWithinTheTrack)
{
    const juce::Point<int> press { 30, 20 };
    // The press is on the off thumb, so the drags below push it.
    button.mouseDown (mouseEvent (button, press));

    // A drag event at the press point that is not flagged as dragged must not move the thumb.
    button.mouseDrag (mouseEvent (button, press, press, false));
    EXPECT_EQ (button.getThumbBounds().getX(), 25) << "no movement before a real drag";

    // The pointer is 12 pixels right of the press; a quarter of that is 3, so the thumb moves from
    // 25 to 28.
    button.mouseDrag (mouseEvent (button, { 42, 20 }, press, true));
    EXPECT_EQ (button.getThumbBounds().getX(), 28);
    // The same event again pushes another 3 to 31, so the offset is taken from the press point
    // each time, not from the thumb; the fill is then 31 + 12 - 25 = 18 wide.
    button.mouseDrag (mouseEvent (button, { 42, 20 }, press, true));
    EXPECT_EQ (button.getThumbBounds().getX(), 31) << "a held offset keeps pushing";
    EXPECT_EQ (button.getFillBounds().getWidth(), 31 + 12 - 25);

    // An offset of 60 pushes 15 a drag, far more than the room left, so twenty drags must stop at
    // 50, the track's right edge 75 less the thumb's 25.
    for (int i = 0; i < 20; ++i)
        button.mouseDrag (mouseEvent (button, { 90, 20 }, press, true));

    EXPECT_EQ (button.getThumbBounds().getX(), 50) << "clamped at the track's end";
}

TEST_F (SlideSwitchTest, ArrowKeysSlideTheSwitch)
{
    // The right arrow is handled, turns the switch on and announces once before the slide has
    // moved anything.
    EXPECT_TRUE (button.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (counter.clicks, 1);
    finishSlide();
    EXPECT_EQ (button.getThumbBounds().getPosition(), juce::Point<int> (50, 10));

    // Towards where it already is: the slide ends on its first tick.
    EXPECT_TRUE (button.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_EQ (ticksUntilTimerStops (5), 1);
    EXPECT_EQ (button.getThumbBounds().getPosition(), juce::Point<int> (50, 10));

    // The left arrow turns it off; the slide then carries the thumb back to the track's start.
    EXPECT_TRUE (button.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_FALSE (button.getToggleState());
    finishSlide();
    EXPECT_EQ (button.getThumbBounds().getPosition(), juce::Point<int> (25, 10));
}

TEST_F (ButtonTest, OnlyEscapeAndTheSwitchArrowsAreHandled)
{
    // Escape is handled in every style but must not change the state; Return, Space and Up are
    // never handled, and Left only by the switch.
    for (auto style : { Style::plain, Style::toggle, Style::slideSwitch })
    {
        button.setButtonStyle (style);
        const bool isSwitch = style == Style::slideSwitch;

        EXPECT_TRUE (button.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_FALSE (button.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        EXPECT_FALSE (button.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
        EXPECT_FALSE (button.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
        EXPECT_EQ (button.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)), isSwitch);
    }

    // Left on an off switch and Escape in any style must leave the fixture's button off.
    EXPECT_FALSE (button.getToggleState());
}

TEST_F (SlideSwitchTest, SlideEndsWithinBoundedTicksAtEverySize)
{
    // Widths run from 8 to 2000 so the slide's step size is checked at both extremes; each width
    // is laid out off before the arrows are pressed.
    for (int width : { 8, 20, 40, 100, 400, 2000 })
    {
        button.setSize (width, 40);
        button.setToggleState (false, juce::dontSendNotification);
        button.resized();

        for (bool on : { true, false })
        {
            // Right then left, each slide starting from where the previous one ended.
            button.keyPressed (juce::KeyPress (on ? juce::KeyPress::rightKey : juce::KeyPress::leftKey));
            const int ticks = ticksUntilTimerStops (500);
            EXPECT_GT (ticks, 0) << "width " << width;
            // The track starts at a quarter of the width and the thumb is half the track, so on
            // ends at width / 2 and off at width / 4; width 8 gives 4 and 2.
            EXPECT_EQ (button.getThumbBounds().getX(), on ? width / 2 : width / 4) << "width " << width;
        }
    }
}

TEST (SlideSwitchLifetime, SwitchDeletedByItsClickListenerTouchesNothingAfterwards)
{
    // A listener that closes what holds the switch when it is told.
    struct Deleter : public juce::Button::Listener
    {
        // Keeps a reference to the test's unique_ptr, so resetting it both deletes the switch and
        // sets the test's pointer to null.
        explicit Deleter (std::unique_ptr<Tamsel::Button>& b) : button (b) {}
        void buttonClicked (juce::Button*) override { button.reset(); }
        std::unique_ptr<Tamsel::Button>& button;
    };

    for (const bool byKey : { true, false })
    {
        // A window per iteration, so each pass starts from an empty window.
        Window window;
        auto button = std::make_unique<Tamsel::Button>();
        button->setButtonStyle (Style::slideSwitch);
        button->setSize (100, 40);
        window.add (*button);
        Deleter deleter (button);
        button->addListener (&deleter);

        // Both ways of turning the switch on must announce, and the switch must touch nothing of
        // itself after the listener has deleted it.
        if (byKey)
        {
            button->keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
        }
        else
        {
            // A press and release at x 60, on the track's right half, counts as a click that turns
            // the switch on.
            button->mouseDown (mouseEvent (*button, { 60, 20 }));
            button->mouseUp (mouseEvent (*button, { 60, 20 }));
        }

        // Null shows the listener really ran and deleted the switch on this path.
        EXPECT_EQ (button, nullptr) << (byKey ? "arrow key" : "click");
    }
}

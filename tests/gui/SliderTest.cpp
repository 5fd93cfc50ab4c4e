/*
 * Exercises Tamsel::Slider's pip layout and its thumb, fill and dot geometry for rotary and linear
 * styles. Also covered are pip clicks, which set the value at once while the drawn indicator
 * glides there, key steps, drag notifications and colour slots. The fixture adds the slider to a
 * large Window so every size tested fits, and drives the glide by calling timerCallback directly.
 * setValueFromElsewhere pairs a silent setValue with a manual sliderValueChanged, so the geometry
 * updates without a message loop. Expected geometry is given as exact pixel rectangles and points.
 */
#include <gtest/gtest.h>
#include "WidgetTestSupport.h"

using namespace WidgetTestSupport;
using Rect = juce::Rectangle<int>;
using Point = juce::Point<int>;

namespace
{
// Counts drag start and end callbacks only; value changes are ignored.
struct DragCounter : public juce::Slider::Listener
{
    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override { ++started; }
    void sliderDragEnded (juce::Slider*) override { ++ended; }
    int started = 0, ended = 0;
};

class SliderTest : public ::testing::Test
{
protected:
    // A range of 0 to 1 with interval 0 gives continuous values, so with n pips, pip i stands for
    // i/(n-1), as the pip-click tests rely on.
    void makeRotary (int width, int height, int pips)
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setRange (0.0, 1.0, 0.0);
        slider.setSize (width, height);
        slider.setPipCount (pips);
        window.add (slider);
    }

    void makeLinear (juce::Slider::SliderStyle style, int width, int height, int pips)
    {
        slider.setSliderStyle (style);
        slider.setRange (0.0, 1.0, 0.0);
        slider.setSize (width, height);
        slider.setPipCount (pips);
        window.add (slider);
    }

    // Value changes reach the slider's own listener asynchronously; with no
    // message loop running here, tests deliver them by hand.
    void setValueFromElsewhere (double value)
    {
        slider.setValue (value, juce::dontSendNotification);
        slider.sliderValueChanged (&slider);
    }

    // Ticks the glide until it ends; -1 if it has not ended after the limit.
    int ticksUntilGlideEnds (int limit)
    {
        // Counts as ended only if the timer also stopped on the tick where the glide finished. A
        // glide that ends with the timer still running returns -1, the same as one that never
        // ends.
        for (int tick = 1; tick <= limit; ++tick)
        {
            slider.timerCallback();

            if (! slider.isGliding())
                return slider.isTimerRunning() ? -1 : tick;
        }

        return -1;
    }

    // 3200 by 3200 fits the 3000-pixel sizes used in the glide test.
    Window window { 3200, 3200 };
    Tamsel::Slider slider;
};
} // namespace

TEST_F (SliderTest, RotaryKnobGeometry)
{
    makeRotary (75, 75, 7);

    // Pips run clockwise from lower left to lower right. Mirrored pairs share a y and sum to 71 in
    // x, for example pip 0 at (23,57) and pip 6 at (48,57), with pip 3 at the top at (35,11).
    const Point expectedPips[] = { { 23, 57 }, { 11, 40 }, { 16, 19 }, { 35, 11 }, { 55, 19 }, { 60, 40 }, { 48, 57 } };
    ASSERT_EQ (slider.getPipCount(), 7);

    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (slider.getPipPosition (i), expectedPips[i]) << "pip " << i;

    // The knob is a 37-pixel square starting at 18, and a rotary slider has no track.
    EXPECT_EQ (slider.getThumbBounds(), Rect (18, 18, 37, 37)) << "the knob";
    EXPECT_TRUE (slider.getTrackBounds().isEmpty());
    EXPECT_EQ (slider.getBigPipDiameter(), 4);
    EXPECT_EQ (slider.getSmallPipDiameter(), 3);
    EXPECT_EQ (slider.getMouseDragSensitivity(), 201);

    // The 5x5 dot sits at the same height at 0 and at 1, mirrored left and right, and at the top
    // at 0.5.
    const struct { double value; Rect dot; } dots[] = {
        { 0.0, { 27, 46, 5, 5 } }, { 0.5, { 34, 20, 5, 5 } }, { 1.0, { 41, 46, 5, 5 } },
    };

    for (const auto& d : dots)
    {
        setValueFromElsewhere (d.value);
        EXPECT_EQ (slider.getFillBounds(), d.dot) << "indicator dot at value " << d.value;
    }
}

TEST_F (SliderTest, VerticalGeometry)
{
    makeLinear (juce::Slider::LinearVertical, 40, 300, 5);

    // The 200-pixel track leaves 50 pixels above and below on a 300-pixel height.
    EXPECT_EQ (slider.getTrackBounds(), Rect (24, 50, 4, 200));
    EXPECT_EQ (slider.getMouseDragSensitivity(), 200);
    EXPECT_EQ (slider.getBigPipDiameter(), 2);

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (slider.getPipPosition (i), Point (10, 250 - 50 * i)) << "pip " << i;

    // The thumb is 10x10, centred on 250 minus value times 200; at 0.25 that is y 200, so its top
    // is 195. The fill grows up from 250 with height value times 200.
    const struct { double value; Rect thumb, fill; } cases[] = {
        { 0.0,  { 21, 245, 10, 10 }, { 24, 250, 4, 0 } },
        { 0.25, { 21, 195, 10, 10 }, { 24, 200, 4, 50 } },
        { 1.0,  { 21, 45, 10, 10 },  { 24, 50, 4, 200 } },
    };

    for (const auto& c : cases)
    {
        setValueFromElsewhere (c.value);
        EXPECT_EQ (slider.getThumbBounds(), c.thumb) << "value " << c.value;
        EXPECT_EQ (slider.getFillBounds(), c.fill) << "value " << c.value;
    }
}

TEST_F (SliderTest, HorizontalGeometry)
{
    makeLinear (juce::Slider::LinearHorizontal, 300, 60, 5);

    EXPECT_EQ (slider.getTrackBounds(), Rect (50, 36, 200, 6));
    EXPECT_EQ (slider.getMouseDragSensitivity(), 200);
    EXPECT_EQ (slider.getBigPipDiameter(), 4);
    EXPECT_EQ (slider.getSmallPipDiameter(), 3);

    // Pips sit above the track at y 15, starting at x 50 and 50 pixels apart.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (slider.getPipPosition (i), Point (50 + 50 * i, 15)) << "pip " << i;

    // The thumb is 16x16, centred on 50 plus value times 200; at 0.25 that is x 100, so its left
    // edge is 92. The fill starts at 50 with width value times 200.
    const struct { double value; Rect thumb, fill; } cases[] = {
        { 0.0,  { 42, 31, 16, 16 },  { 50, 36, 0, 6 } },
        { 0.25, { 92, 31, 16, 16 },  { 50, 36, 50, 6 } },
        { 1.0,  { 242, 31, 16, 16 }, { 50, 36, 200, 6 } },
    };

    for (const auto& c : cases)
    {
        setValueFromElsewhere (c.value);
        EXPECT_EQ (slider.getThumbBounds(), c.thumb) << "value " << c.value;
        EXPECT_EQ (slider.getFillBounds(), c.fill) << "value " << c.value;
    }
}

TEST_F (SliderTest, RotaryIsSquareAndPipCountsBelowTwoBecomeTwo)
{
    // The 100x60 rotary is trimmed to a 60x60 square, and a pip count of 1 is raised to 2.
    makeRotary (100, 60, 1);

    EXPECT_EQ (slider.getBounds().getWidth(), 60);
    EXPECT_EQ (slider.getBounds().getHeight(), 60);
    ASSERT_EQ (slider.getPipCount(), 2);

    // One at each end of the scale: seven and five o'clock.
    const auto first = slider.getPipPosition (0), last = slider.getPipPosition (1);
    // Both end pips lie below the centre at equal height, one on each side of x 30.
    EXPECT_LT (first.x, 30);
    EXPECT_GT (last.x, 30);
    EXPECT_EQ (first.y, last.y);
    EXPECT_GT (first.y, 30);
}

TEST_F (SliderTest, CrowdedPipsShrinkToTheSpacingAndTheUnpassedOnesVanish)
{
    makeRotary (75, 75, 40);

    // With 40 pips on a 75-pixel knob, big pips shrink to 3 pixels and small pips to 0.
    EXPECT_EQ (slider.getBigPipDiameter(), 3);
    EXPECT_EQ (slider.getSmallPipDiameter(), 0);
}

TEST_F (SliderTest, PipsLightUpAsTheDotPassesThem)
{
    makeRotary (75, 75, 7);
    const auto cyan = Tamsel::Colours::Cyan, black = Tamsel::Colours::Black;

    const struct
    {
        double value;
        std::vector<juce::Colour> pipColours;
    } cases[] = {
        { 0.0, { cyan, black, black, black, black, black, black } }, // the first pip is always lit
        { 0.6, { cyan, cyan, cyan, cyan, cyan, black, black } },
        { 1.0, { cyan, cyan, cyan, cyan, cyan, cyan, cyan } },
    };

    for (const auto& c : cases)
    {
        setValueFromElsewhere (c.value);

        // Magnified, so that the middle of a three-pixel pip is solid.
        constexpr int scale = 4;
        const auto image = slider.createComponentSnapshot (slider.getLocalBounds(), true, (float) scale);

        for (int i = 0; i < 7; ++i)
        {
            // Pip positions are in unscaled pixels. Multiplying by 4 and adding half the scale
            // samples the middle of the magnified pip.
            const auto pip = slider.getPipPosition (i) * scale + juce::Point<int> (scale / 2, scale / 2);
            EXPECT_EQ (image.getPixelAt (pip.x, pip.y), c.pipColours[(size_t) i])
                << "pip " << i << " at value " << c.value;
        }
    }
}

TEST_F (SliderTest, PipClickSetsTheValueAtOnceAndTheDotGlidesThere)
{
    makeRotary (75, 75, 7);
    const auto pip4 = slider.getPipPosition (4);

    click (slider, pip4);

    // Pip 4 of 7 stands for 4/6, and the value is already there before any tick has run.
    EXPECT_NEAR (slider.getValue(), 4.0 / 6.0, 1e-6);
    EXPECT_TRUE (slider.isGliding());
    EXPECT_TRUE (slider.isTimerRunning());

    // A positive result means both the glide and the timer ended within 60 ticks.
    EXPECT_GT (ticksUntilGlideEnds (60), 0);
    EXPECT_EQ (slider.getFillBounds(), Rect (44, 25, 5, 5)) << "dot at the stop's angle";
}

TEST_F (SliderTest, PipReleaseMustFindThePressedPipFirst)
{
    // 101 pips two pixels apart: a press reaches three pips and takes the
    // last; a release takes the first within a big pip's diameter.
    makeLinear (juce::Slider::LinearHorizontal, 300, 60, 101);
    // Pips start at x 50 and lie 2 apart, so pip n is at 50 + 2n and pip 12 is at 74.
    ASSERT_EQ (slider.getPipPosition (12), Point (74, 15));
    ASSERT_EQ (slider.getBigPipDiameter(), 2);

    const struct
    {
        Point press, release;
        double expectedValue;
    } cases[] = {
        { { 74, 15 }, { 77, 15 }, 0.13 }, // pressed pip 13, and it is the first in reach
        { { 74, 15 }, { 74, 15 }, 0.0 },  // pip 11 is in reach first, though 13 is too
        { { 74, 15 }, { 90, 15 }, 0.0 },  // another pip
        { { 74, 15 }, { 150, 50 }, 0.0 }, // nowhere
        { { 0, 0 },   { 0, 0 },   0.0 },  // nothing lies at the corner
    };

    for (const auto& c : cases)
    {
        // Each case starts from 0, so an expected 0 means the release was rejected and no glide
        // starts.
        setValueFromElsewhere (0.0);
        slider.mouseDown (mouseEvent (slider, c.press));
        slider.mouseUp (mouseEvent (slider, c.release, c.press));
        EXPECT_NEAR (slider.getValue(), c.expectedValue, 1e-6)
            << "press " << c.press.toString() << " release " << c.release.toString();
        EXPECT_EQ (slider.isGliding(), c.expectedValue != 0.0);
        // Finishing any glide keeps it from affecting the next press.
        ticksUntilGlideEnds (100);
    }
}

TEST_F (SliderTest, ClickOnTheCentreOfACrowdedPipChoosesThatPip)
{
    // 40 pips on a 75-pixel knob lie 3 to 4 pixels apart, just beyond a
    // press's reach of 3: only a distance measured exactly keeps the next pip
    // out of reach, so that the release finds the pip that was pressed.
    makeRotary (75, 75, 40);

    for (int pip : { 0, 4, 12, 22, 28, 35 })
    {
        // Pip 0 stands for value 0, so its case starts from 1 to make the click a real change.
        setValueFromElsewhere (pip == 0 ? 1.0 : 0.0);
        click (slider, slider.getPipPosition (pip));
        EXPECT_NEAR (slider.getValue(), pip / 39.0, 1e-6) << "click on pip " << pip;
        ticksUntilGlideEnds (200);
    }
}

TEST_F (SliderTest, ClickOnThePipOfTheCurrentStopDoesNothing)
{
    makeRotary (75, 75, 7);
    // 0.505 lies on pip 3's stop without equalling 0.5. Clicking that pip must leave the value
    // exact and start no glide.
    setValueFromElsewhere (0.5 + 0.005);

    click (slider, slider.getPipPosition (3));

    EXPECT_DOUBLE_EQ (slider.getValue(), 0.505);
    EXPECT_FALSE (slider.isGliding());
    EXPECT_FALSE (slider.isTimerRunning());
}

TEST_F (SliderTest, DisabledSliderIgnoresPipClicks)
{
    makeRotary (75, 75, 7);
    slider.setEnabled (false);

    click (slider, slider.getPipPosition (4));

    EXPECT_EQ (slider.getValue(), 0.0);
    EXPECT_FALSE (slider.isGliding());
}

TEST_F (SliderTest, GlideEndsShowingTheValueSetMeanwhile)
{
    makeLinear (juce::Slider::LinearHorizontal, 300, 60, 5);
    click (slider, slider.getPipPosition (4));
    // Pip 4 is the maximum. After one tick the thumb is partway there.
    slider.timerCallback();
    const auto midGlide = slider.getThumbBounds();

    setValueFromElsewhere (0.25);
    EXPECT_EQ (slider.getThumbBounds(), midGlide) << "a value change does not move a gliding thumb";

    // The glide finishes where the value now is: at 0.25 the thumb is at 92, as in the horizontal
    // geometry test.
    EXPECT_GT (ticksUntilGlideEnds (100), 0);
    EXPECT_EQ (slider.getThumbBounds(), Rect (92, 31, 16, 16)) << "ends where the current value is";
    EXPECT_EQ (slider.getFillBounds(), Rect (50, 36, 50, 6));
}

TEST_F (SliderTest, PressOnTheKnobCancelsAGlideAndShowsTheValue)
{
    makeRotary (75, 75, 7);
    click (slider, slider.getPipPosition (6));
    ASSERT_TRUE (slider.isGliding());

    // Pressing the knob's centre cancels the glide at once. The dot jumps to the value 1 set by
    // the pip click.
    slider.mouseDown (mouseEvent (slider, { 36, 36 }));

    EXPECT_FALSE (slider.isGliding());
    EXPECT_FALSE (slider.isTimerRunning());
    EXPECT_EQ (slider.getFillBounds(), Rect (41, 46, 5, 5)) << "the dot at the maximum";
    slider.mouseUp (mouseEvent (slider, { 36, 36 }));
}

TEST_F (SliderTest, EveryGlideEndsWithinBoundedTicksWhateverTheSize)
{
    const struct
    {
        juce::Slider::SliderStyle style;
        int width, height;
    } sizes[] = {
        { juce::Slider::RotaryHorizontalVerticalDrag, 20, 20 },
        { juce::Slider::RotaryHorizontalVerticalDrag, 75, 75 },
        { juce::Slider::RotaryHorizontalVerticalDrag, 300, 300 },
        { juce::Slider::RotaryHorizontalVerticalDrag, 1000, 1000 },
        { juce::Slider::RotaryHorizontalVerticalDrag, 3000, 3000 },
        { juce::Slider::LinearVertical, 60, 3000 },
        { juce::Slider::LinearHorizontal, 3000, 60 },
    };

    // For each size, every glide must end within 400 ticks. It must then match a fresh reference
    // slider set directly to the same value, so the glide's final drawing equals the static
    // layout. The pip order covers long and short moves in both directions.
    for (const auto& s : sizes)
    {
        slider.setSliderStyle (s.style);
        slider.setRange (0.0, 1.0, 0.0);
        slider.setSize (s.width, s.height);
        slider.setPipCount (7);
        window.add (slider);

        Tamsel::Slider reference;
        reference.setSliderStyle (s.style);
        reference.setRange (0.0, 1.0, 0.0);
        reference.setSize (s.width, s.height);
        reference.setPipCount (7);
        window.add (reference);

        for (int pip : { 6, 5, 0, 1, 3 })
        {
            click (slider, slider.getPipPosition (pip));
            ASSERT_TRUE (slider.isGliding()) << s.width << " x " << s.height << ", to pip " << pip;

            const int ticks = ticksUntilGlideEnds (400);
            EXPECT_GT (ticks, 0) << s.width << " x " << s.height << ", to pip " << pip;

            reference.setValue (slider.getValue(), juce::dontSendNotification);
            reference.sliderValueChanged (&reference);
            EXPECT_EQ (slider.getThumbBounds(), reference.getThumbBounds()) << s.width << " x " << s.height;
            EXPECT_EQ (slider.getFillBounds(), reference.getFillBounds()) << s.width << " x " << s.height;
        }
    }
}

TEST_F (SliderTest, KeysStepByTheIntervalOrAPipsShare)
{
    const struct
    {
        juce::Slider::SliderStyle style;
        double interval;
        int key;
        bool shift;
        // Over 0 to 70 with 7 pips, one pip's share is 10. Arrows step by that share when the
        // interval is 0, or by the interval when one is set (5 gives 35, 2 gives 28). Shift
        // doubles the share to 20, as in 30 to 10 or 30 to 50.
        double expected; // from 30 in a range of 0 to 70 with 7 pips
    } cases[] = {
        { juce::Slider::LinearHorizontal, 0.0, juce::KeyPress::rightKey, false, 40.0 },
        { juce::Slider::LinearHorizontal, 0.0, juce::KeyPress::leftKey,  false, 20.0 },
        { juce::Slider::LinearHorizontal, 0.0, juce::KeyPress::leftKey,  true,  10.0 },
        { juce::Slider::LinearHorizontal, 5.0, juce::KeyPress::rightKey, false, 35.0 },
        { juce::Slider::LinearVertical,   0.0, juce::KeyPress::upKey,    false, 40.0 },
        { juce::Slider::LinearVertical,   0.0, juce::KeyPress::downKey,  true,  10.0 },
        { juce::Slider::RotaryHorizontalVerticalDrag, 0.0, juce::KeyPress::upKey,    false, 40.0 },
        { juce::Slider::RotaryHorizontalVerticalDrag, 0.0, juce::KeyPress::rightKey, true,  50.0 },
        { juce::Slider::RotaryHorizontalVerticalDrag, 0.0, juce::KeyPress::downKey,  false, 20.0 },
        { juce::Slider::RotaryHorizontalVerticalDrag, 2.0, juce::KeyPress::leftKey,  false, 28.0 },
    };

    for (const auto& c : cases)
    {
        slider.setSliderStyle (c.style);
        slider.setRange (0.0, 70.0, c.interval);
        slider.setPipCount (7);
        slider.setValue (30.0, juce::dontSendNotification);

        const juce::KeyPress key (c.key, juce::ModifierKeys (c.shift ? juce::ModifierKeys::shiftModifier : 0), 0);
        EXPECT_TRUE (slider.keyPressed (key));
        EXPECT_NEAR (slider.getValue(), c.expected, 1e-4) << "style " << (int) c.style << " key " << c.key;
    }

    slider.setValue (30.0, juce::dontSendNotification);

    // A horizontal slider does not handle up, return or space, so the value stays at 30. Escape is
    // reported as handled.
    for (int unhandled : { juce::KeyPress::upKey, juce::KeyPress::returnKey, juce::KeyPress::spaceKey })
    {
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        EXPECT_FALSE (slider.keyPressed (juce::KeyPress (unhandled))) << "key " << unhandled;
    }

    EXPECT_EQ (slider.getValue(), 30.0);
    EXPECT_TRUE (slider.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
}

TEST_F (SliderTest, DragEndsWhereverTheMouseIsLetGo)
{
    makeRotary (75, 75, 7);
    DragCounter drags;
    slider.addListener (&drags);

    // The release at (70,3) is up and to the right of the centre press. Exactly one start and one
    // end must arrive even though the mouse was let go far from the knob.
    const Point press { 36, 36 }, release { 70, 3 };
    slider.mouseDown (mouseEvent (slider, press));
    slider.mouseDrag (mouseEvent (slider, release, press, true));
    slider.mouseUp (mouseEvent (slider, release, press, true));

    EXPECT_EQ (drags.started, 1);
    EXPECT_EQ (drags.ended, 1);
    EXPECT_GT (slider.getValue(), 0.0) << "dragged up and right";
    slider.removeListener (&drags);
}

TEST_F (SliderTest, SlotsFollowFocusAndEnablement)
{
    using namespace Tamsel::Colours;
    const auto slots = [this]
    {
        return std::vector<juce::Colour> { slider.findColour (0, false), slider.findColour (1, false),
                                           slider.findColour (2, false), slider.findColour (3, false) };
    };

    EXPECT_EQ (slots(), (std::vector<juce::Colour> { Black, Gray, White, Cyan }));
    // Focus turns slot 1 LightGray. Disabling sets slot 1 back to Gray and slots 2 and 3 to Black.
    // Re-enabling restores all four defaults, slot 1 included.
    slider.focusGained (juce::Component::focusChangedDirectly);
    EXPECT_EQ (slots()[1], LightGray);
    slider.setEnabled (false);
    EXPECT_EQ (slots(), (std::vector<juce::Colour> { Black, Gray, Black, Black }));
    slider.setEnabled (true);
    EXPECT_EQ (slots(), (std::vector<juce::Colour> { Black, Gray, White, Cyan }));
}

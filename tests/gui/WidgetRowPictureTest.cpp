/*
 * Renders a strip of the toolkit's sliders and buttons to a PNG next to the test executable and
 * checks the picture. The row builds four knobs of two sizes, three edge-joined toggle buttons in
 * one radio group with the middle one on, a slide switch, and vertical and horizontal sliders, one
 * knob disabled. Two flex rows lay out the knobs and buttons, and the sliders get fixed bounds.
 * The test parents the row to a window, snapshots it, writes and reloads the file, and reads the
 * lit and unlit button colours from the snapshot.
 */
#include <gtest/gtest.h>
#include "WidgetTestSupport.h"

using namespace WidgetTestSupport;

namespace
{
// A strip of the editor's kind: knobs over a row of joined toggle buttons,
// with the linear sliders and a slide switch beside them.
struct WidgetRow : public juce::Component
{
    WidgetRow()
    {
        setSize (640, 300);

        // Size in pixels, pip count and starting value for each knob, ranging from 0.0 to 1.0 so
        // both ends of the range are drawn.
        const struct { int size, pips; double value; } knobSettings[] = {
            { 100, 9, 0.0 }, { 75, 7, 0.3 }, { 75, 7, 0.5 }, { 100, 9, 1.0 },
        };

        for (const auto& setting : knobSettings)
        {
            auto* knob = knobs.add (new Tamsel::Slider());
            knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            knob->setRange (0.0, 1.0, 0.0);
            knob->setSize (setting.size, setting.size);
            knob->setPipCount (setting.pips);
            knob->setValue (setting.value, juce::dontSendNotification);
            addAndMakeVisible (knob);
            knobRow.addComponent (*knob, 0);
        }

        const char* captions[] = { "Schroeder", "Moorer", "FDN - Jot" };
        // The first button joins on its right, the middle on both sides and the last on its left,
        // so the three draw as one joined control.
        const int edges[] = { juce::Button::ConnectedOnRight,
                              juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight,
                              juce::Button::ConnectedOnLeft };

        for (int i = 0; i < 3; ++i)
        {
            auto* button = buttons.add (new Tamsel::Button());
            button->setButtonText (captions[i]);
            button->setConnectedEdges (edges[i]);
            button->setButtonStyle (Tamsel::Button::ButtonStyle::toggle);
            button->setSize (90, 40);
            // Sharing radio group 1 makes the toggles exclusive, so only the middle one, set
            // below, is lit.
            button->setRadioGroupId (1);
            addAndMakeVisible (button);
            buttonRow.addComponent (*button, 0);
        }

        buttons[1]->setToggleState (true, juce::dontSendNotification);

        slideSwitch.setToggleState (true, juce::dontSendNotification);
        slideSwitch.setButtonStyle (Tamsel::Button::ButtonStyle::slideSwitch);
        slideSwitch.setSize (80, 40);
        addAndMakeVisible (slideSwitch);
        buttonRow.addComponent (slideSwitch, 1);

        // The knobs fill the top 130 rows of the left 440 pixels, and the centred buttons take
        // rows 140 to 199; the linear sliders use the rest.
        knobRow.applyBounds ({ 0, 0, 440, 130 });
        buttonRow.setJustifyContent (juce::FlexBox::JustifyContent::center);
        buttonRow.applyBounds ({ 0, 140, 440, 60 });

        vertical.setSliderStyle (juce::Slider::LinearVertical);
        vertical.setRange (0.0, 1.0, 0.0);
        vertical.setPipCount (5);
        vertical.setValue (0.6, juce::dontSendNotification);
        vertical.setBounds (450, 10, 60, 280);
        addAndMakeVisible (vertical);

        horizontal.setRange (0.0, 1.0, 0.0);
        horizontal.setPipCount (6);
        horizontal.setValue (0.4, juce::dontSendNotification);
        horizontal.setBounds (0, 210, 440, 80);
        addAndMakeVisible (horizontal);

        // Disabled so the picture also shows how a disabled knob is drawn.
        knobs[1]->setEnabled (false);
    }

    // Filling black leaves no pixel of the snapshot transparent.
    void paint (juce::Graphics& g) override { g.fillAll (Tamsel::Colours::Black); }

    juce::OwnedArray<Tamsel::Slider> knobs;
    juce::OwnedArray<Tamsel::Button> buttons;
    Tamsel::Button slideSwitch;
    Tamsel::Slider vertical, horizontal;
    Tamsel::FlexBox knobRow, buttonRow;
};
} // namespace

TEST (WidgetRowPicture, RendersToAPngInTheBuildFolder)
{
    WidgetRow row;
    // The window gives the row a visible parent of the row's own size.
    Window window (row.getWidth(), row.getHeight());
    window.add (row);

    const auto image = row.createComponentSnapshot (row.getLocalBounds());
    const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                          .getSiblingFile ("widget-row.png");
    // Removing any earlier file first means the reload below can only find the file written by
    // this run.
    file.deleteFile();

    {
        // The enclosing scope closes the stream, so the file is complete before it is reloaded.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }

    const auto reloaded = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (reloaded.isValid());
    EXPECT_EQ (reloaded.getBounds(), row.getLocalBounds());

    // The selected button is lit, its neighbours are not.
    const auto centreOf = [&] (juce::Component& c) { return c.getBounds().getCentre(); };
    // 15 pixels below a 40-pixel button's centre is 5 pixels above its bottom edge, still inside
    // it; button bounds are in row coordinates, the same as the snapshot's.
    EXPECT_EQ (image.getPixelAt (centreOf (*row.buttons[1]).x, centreOf (*row.buttons[1]).y + 15), Tamsel::Colours::Cyan);
    EXPECT_EQ (image.getPixelAt (centreOf (*row.buttons[0]).x, centreOf (*row.buttons[0]).y + 15), Tamsel::Colours::White);
}

#pragma once

#include "GuiTestSupport.h"
#include "PluginEditor.h"
#include "RangeAssertionAllowed.h"

#include <memory>

// JUCE's own message pump, one message at a time (its modal loops are off
// in this build).
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace EditorTest
{
// Delivers the messages already posted: asynchronous knob notifications,
// button clicks, timer ticks.
inline void deliverPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

// Reads what a label keeps to itself. A pointer to a protected member, taken
// in a derived class, may be applied to any label.
struct LabelInternals : Tamsel::Label
{
    static juce::String prefixOf (const Tamsel::Label& label) { return label.*(&LabelInternals::prefix); }
    static juce::String postfixOf (const Tamsel::Label& label) { return label.*(&LabelInternals::postfix); }
    static juce::String placeholderOf (const Tamsel::Label& label) { return label.*(&LabelInternals::placeholder); }
};

// A processor and its editor in a window of the editor's size, as a host
// shows it.
class EditorFixture : public ::testing::Test
{
protected:
    void TearDown() override { closeEditor(); }

    // Prepares the processor at `sampleRate` (none when 0), then opens the
    // editor and delivers the knobs' first notifications.
    void openEditor (double sampleRate = 48000.0)
    {
        if (sampleRate > 0.0)
            processor->prepareToPlay (sampleRate, 512);

        editor = std::make_unique<VelmoraAudioProcessorEditor> (*processor);
        window.setSize (850, 644);
        window.addAndMakeVisible (*editor);
        deliverPendingMessages();
    }

    void closeEditor()
    {
        editor.reset();
        deliverPendingMessages();
    }

    // The user clicks a button.
    void click (juce::Button& button)
    {
        button.triggerClick();
        deliverPendingMessages();
    }

    // The user turns a knob to `value`.
    void turn (juce::Slider& knob, double value)
    {
        knob.setValue (value, juce::sendNotificationSync);
    }

    // A double click on a block of the diagram the viewport shows.
    void openBlock (juce::Component& block)
    {
        GuiTest::MouseEventOptions doubleClick;
        doubleClick.clicks = 2;
        editor->viewport.mouseUp (GuiTest::mouseEvent (block, block.getLocalBounds().getCentre().toFloat(), doubleClick));
    }

    // True when the viewport shows `diagram` (not just has it on its trail).
    bool isShown (const Tamsel::Diagram& diagram) const
    {
        const auto* content = diagram.getParentComponent();
        return content != nullptr && content->getParentComponent() == &editor->viewport;
    }

    // The block's value as the labels hold it.
    static juce::String text (const Tamsel::Label& label) { return label.getText(); }

    std::unique_ptr<VelmoraAudioProcessor> processor = std::make_unique<VelmoraAudioProcessor>();
    juce::Component window;
    std::unique_ptr<VelmoraAudioProcessorEditor> editor;
};
} // namespace EditorTest

// The host may prepare the processor again, at a new session rate, while the
// editor is open: the editor's labels read the stored rate on the message
// thread meanwhile. Built under ThreadSanitizer, an unsynchronised read
// fails the run.

#include "PluginEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>
#include <set>
#include <thread>

namespace
{
constexpr double rates[] = { 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 8000.0 };

// The pre-delay diagram's length at 100 ms, as it shows it at a rate.
juce::String hundredMillisecondsAt (double rate)
{
    return "z^{-" + juce::String (static_cast<int> (rate / 10.0)) + "}";
}

// The user turns a knob to a new value; the labels follow at once.
void turn (juce::Slider& knob, double value)
{
    knob.setValue (value, juce::sendNotificationSync);
}
} // namespace

TEST (SampleRateHandover, EditorLabelsShowARateTheHostPreparedWhileItPreparesAgain)
{
    auto processor = std::make_unique<VelmoraAudioProcessor>();
    processor->prepareToPlay (rates[0], 512);
    auto editor = std::make_unique<VelmoraAudioProcessorEditor> (*processor);

    std::atomic<bool> stop { false };
    std::atomic<int> prepared { 0 };

    std::thread host ([&]
    {
        for (size_t i = 1; ! stop.load(); ++i, ++prepared)
            processor->prepareToPlay (rates[i % std::size (rates)], 512);
    });

    // Every label that shows a quantity of the rate is rewritten: the
    // pre-delay in samples and the two biquads' coefficients.
    std::set<juce::String> shown;

    for (int i = 0; i < 200 || prepared.load() < 20; ++i)
    {
        turn (editor->preDelayKnob, 0.0);
        turn (editor->preDelayKnob, 100.0);
        turn (editor->hpfKnob, i % 2 == 0 ? 300.0 : 200.0);
        turn (editor->lpfKnob, i % 2 == 0 ? 9000.0 : 6000.0);
        shown.insert (editor->predelayDiagram.samplesLabel.getText());
    }

    stop = true;
    host.join();

    EXPECT_GT (shown.size(), 1u) << "the labels never saw the rate change: the host prepared before or after them";

    for (const auto& text : shown)
        EXPECT_TRUE (std::any_of (std::begin (rates), std::end (rates),
                                  [&] (double rate) { return text == hundredMillisecondsAt (rate); }))
            << "the pre-delay showed " << text << " at 100 ms, which no rate the host prepared gives";

    // Once the host is done, the labels show the rate it prepared last.
    processor->prepareToPlay (48000.0, 512);
    turn (editor->preDelayKnob, 0.0);
    turn (editor->preDelayKnob, 100.0);
    EXPECT_EQ (editor->predelayDiagram.samplesLabel.getText(), hundredMillisecondsAt (48000.0));
}

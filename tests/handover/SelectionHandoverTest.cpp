/*
 * Checks that algorithm and variant selections made on the message thread reach the audio side's
 * tables and delay rings only when a block starts. click copies the editor's button sequence,
 * processOneBlock runs one block of constant input, and allRingsSilent scans every delay cell. The
 * first test races clicks and reverb-time writes against a running audio thread. The second steps
 * through one handover block by block.
 */
#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace
{
using Processor = VelmoraAudioProcessor;

// What the editor's buttons do on the message thread.
void click (Processor& processor, int algorithm, int variant)
{
    // The algorithm and the variant each get their own table request and buffer clear, in the same
    // order the buttons send them.
    processor.algorithmIndex = algorithm;
    processor.setDelayTimesAndGainValues();
    processor.emptyDelayBuffers();
    processor.variantIndex = variant;
    processor.setDelayTimesAndGainValues();
    processor.emptyDelayBuffers();
}

void processOneBlock (Processor& processor, int numSamples, float value)
{
    juce::AudioBuffer<float> block (2, numSamples);
    juce::MidiBuffer midi;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            block.setSample (ch, i, value);

    processor.processBlock (block, midi);
}

bool allRingsSilent (Processor& processor)
{
    // Scans both channels, every line and every cell up to the ring's capacity; one nonzero cell
    // is enough to return false.
    for (int ch = 0; ch < 2; ++ch)
        for (int line = 0; line < Processor::numDelayLines; ++line)
            for (int i = 0; i < processor.chain.lines (ch).capacity(); ++i)
                if (processor.chain.lines (ch).cellBehind (line, i) != 0.0f)
                    return false;

    return true;
}
} // namespace

TEST (SelectionHandover, EditorSwitchesWhileTheAudioThreadProcessesWithoutRaces)
{
    auto processor = std::make_unique<Processor>();
    processor->prepareToPlay (48000.0, 64);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> block (2, 64);
        juce::MidiBuffer midi;
        juce::Random random (3);

        while (! stop.load())
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < block.getNumSamples(); ++i)
                    block.setSample (ch, i, random.nextFloat() - 0.5f);

            processor->processBlock (block, midi);

            if (! std::isfinite (block.getMagnitude (0, block.getNumSamples())))
                finite = false;

            ++blocks;
        }
    });

    // The algorithm cycles through i % 6 and the variant steps every six clicks, so each pair
    // recurs; reverb time walks from 0.0 to 0.9.
    for (int i = 0; i < 1000; ++i)
    {
        click (*processor, i % 6, (i / 6) % 3);
        *processor->reverbTimeKnob = static_cast<float> (i % 10) / 10.0f;

        // Let the audio thread run into the changes now and then.
        if (i % 10 == 0)
            for (const int seen = blocks.load(); blocks.load() == seen;)
                std::this_thread::yield();
    }

    // This last selection is what the table checks after the join expect.
    click (*processor, 1, 2);
    stop = true;
    audio.join();

    // finite turns false if any block's magnitude was NaN or infinite.
    EXPECT_GT (blocks.load(), 0);
    EXPECT_TRUE (finite.load());

    // Whichever block took the last change over runs the studio reflections.
    processOneBlock (*processor, 0, 0.0f);
    EXPECT_EQ (processor->chain.tables.erTapGains[18][0], 0.1548f);
    EXPECT_EQ (processor->chain.tables.delayTimes[1][1], static_cast<float> (0.027604 * 48000.0));
}

TEST (SelectionHandover, AChangeTakesEffectAtTheStartOfTheNextBlock)
{
    auto processor = std::make_unique<Processor>();
    processor->prepareToPlay (44100.0, 64);
    // A block of 0.5 leaves nonzero cells in the rings, so the later silence check has something
    // to see cleared.
    processOneBlock (*processor, 256, 0.5f);

    processor->algorithmIndex = static_cast<int> (ReverbAlgorithm::dattorro);
    processor->setDelayTimesAndGainValues();
    processor->emptyDelayBuffers();

    // Nothing has moved on the audio side yet.
    EXPECT_EQ (processor->chain.tables.delayTimes[5][0], static_cast<float> (0.061854 * 44100.0));
    EXPECT_FALSE (allRingsSilent (*processor));

    // A zero-length block is enough to take the request over: delayTimes[5][0] moves from about
    // 2727.8 samples (0.061854 × 44100) to about 6598.2 (0.14962 × 44100).
    processOneBlock (*processor, 0, 0.0f);
    EXPECT_EQ (processor->chain.tables.delayTimes[5][0], static_cast<float> (0.14962 * 44100.0));
    EXPECT_TRUE (allRingsSilent (*processor));

    // A selection written without a table request is not taken over.
    processor->algorithmIndex = static_cast<int> (ReverbAlgorithm::schroeder);
    // With no setDelayTimesAndGainValues call, the table keeps the Dattorro value.
    processOneBlock (*processor, 0, 0.0f);
    EXPECT_EQ (processor->chain.tables.delayTimes[5][0], static_cast<float> (0.14962 * 44100.0));
}

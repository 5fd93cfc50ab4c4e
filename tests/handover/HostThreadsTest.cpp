// One instance of the real module used by several host threads at once, as
// hosts do: the audio thread renders, one thread automates, one saves and
// restores both chunks, one reads values and texts, and the editor's timer
// reads the processor's parameters on the plug-in's message thread. Built
// under ThreadSanitizer, any unsynchronised access fails the run.

#include "HostEffectGUI.h"
#include "HostString.h"
#include "VelmoraHostFixture.h"

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

using HostThreads = VelmoraHost;

TEST_F (HostThreads, AutomationChunksAndValueReadsOnSeparateThreadsDoNotRace)
{
    const auto instance = Instantiate();
    const auto ids = instance->ParameterIDs();
    ASSERT_EQ (ids.size(), 10u);

    HostChunk savedControls, savedState;
    ASSERT_EQ (instance->SaveChunk (AAX_FourCharCode ("elck"), savedControls), resultSuccess);
    ASSERT_EQ (instance->SaveChunk (AAX_FourCharCode ("juce"), savedState), resultSuccess);

    HostEffectGUI gui (session->Effect(), *instance);
    ASSERT_EQ (gui.OpenView (0, nullptr), resultSuccess); // its timer reads the processor's values

    constexpr int numThreads = 4;
    std::atomic<bool> stop { false };
    std::atomic<bool> finite { true };
    std::atomic<int> rounds[numThreads] {};
    std::vector<std::thread> threads;

    // Runs `step` with its round number on a thread of its own until stopped.
    const auto run = [&] (auto step) {
        threads.emplace_back ([&stop, &counter = rounds[threads.size()], step]() mutable {
            for (int i = 0; ! stop.load(); ++i, ++counter)
                step (i);
        });
    };

    run ([&] (int) {
        const auto output = Render (*instance, Noise (2, 256), 64);
        for (int channel = 0; channel < 2; ++channel)
            if (! std::isfinite (output.getMagnitude (channel, 0, output.getNumSamples())))
                finite = false;
    });
    run ([&] (int i) {
        const auto* id = ids[size_t (i) % ids.size()].c_str();
        instance->Automate (id, double (i % 7) / 6.0);

        // A host may also move a parameter's default while others read it.
        double defaultValue = 0.0;
        if (instance->Parameters().GetParameterDefaultNormalizedValue (id, &defaultValue) == resultSuccess)
            instance->Parameters().SetParameterDefaultNormalizedValue (id, defaultValue);
    });
    run ([&] (int i) {
        HostChunk chunk;
        const auto chunkID = i % 2 == 0 ? AAX_FourCharCode ("elck") : AAX_FourCharCode ("juce");
        instance->SaveChunk (chunkID, chunk);
        instance->RestoreChunk (i % 4 < 2 ? savedControls : savedState);
        instance->MatchesChunk (savedControls);
    });
    run ([&] (int i) {
        auto& parameters = instance->Parameters();
        const auto* id = ids[size_t (i) % ids.size()].c_str();
        double value = 0.0;
        int32_t changes = 0;
        HostString text;
        parameters.GetParameterNormalizedValue (id, &value);
        parameters.GetParameterValueString (id, &text, 16);
        parameters.GetNumberOfChanges (&changes);
        parameters.GetParameterDefaultNormalizedValue (id, &value);
    });

    // Long enough for every thread to run into the others many times.
    for (auto& counter : rounds)
        while (counter.load() < 200)
            std::this_thread::yield();

    stop = true;
    for (auto& thread : threads)
        thread.join();

    EXPECT_TRUE (finite.load());
    EXPECT_EQ (gui.Release(), resultSuccess);
    EXPECT_EQ (instance->Release(), resultSuccess);
}

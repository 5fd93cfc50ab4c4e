/*
 * Counts heap allocations made while processBlock runs, for every algorithm index 0 to 4 and every
 * variant 0 to 2. The counting flag is raised only around the call itself.
 */
#include "EngineTestSupport.h"

// This binary replaces the global allocation functions to count what is
// allocated while the audio thread is inside processBlock.
#include "AllocationCounter.h"

TEST (NoAllocation, ProcessBlockNeverAllocatesForAnyAlgorithmOrSwitch)
{
    using namespace EngineTest;

    // The counter itself works.
    counting = true;
    ::operator delete (::operator new (sizeof (int)));
    counting = false;
    ASSERT_EQ (allocations.exchange (0), 1);

    auto processor = makeProcessor (48000.0);
    const auto input = noise (2, 512);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;

    for (int algorithm = 0; algorithm <= 4; ++algorithm)
    {
        for (int variant = 0; variant < 3; ++variant)
        {
            processor->algorithmIndex = algorithm;
            processor->variantIndex = variant;
            // Setting the delay tables and clearing the buffers happen outside the counted window,
            // so only processBlock's own work is checked.
            processor->setDelayTimesAndGainValues();
            processor->emptyDelayBuffers();
            *processor->bitDepthKnobValue = 10.0f + static_cast<float> (variant);
            *processor->lpfFrequency = 3000.0f + 1000.0f * static_cast<float> (algorithm);

            for (int repeat = 0; repeat < 4; ++repeat)
            {
                block.makeCopyOf (input, true);
                counting = true;
                processor->processBlock (block, midi);
                counting = false;
            }

            // allocations is not reset between combinations, so one stray allocation fails this
            // combination and every later one.
            EXPECT_EQ (allocations.load(), 0) << "algorithm " << algorithm << " variant " << variant;
        }
    }
}

// Counts what is allocated while the host's processing procedure runs; the
// loaded plug-in module allocates through this binary's counting functions.

#include "AAX_IParameter.h"
#include "AllocationCounter.h"
#include "VelmoraHostFixture.h"

using VelmoraProcessingAllocations = VelmoraHost;

TEST_F (VelmoraProcessingAllocations, TheProcessingProcedureNeverAllocates)
{
    const auto instance = Instantiate();
    uint32_t size = 0;
    EXPECT_GT (allocationsOf ([&] { instance->Parameters().GetChunkSize (AAX_FourCharCode ("juce"), &size); }), 0)
        << "the counter sees what the plug-in allocates";

    const auto input = Noise (2, 9000); // longer than the blocks the processor is prepared for
    juce::AudioBuffer<float> output (2, input.getNumSamples());
    const float* in[2] = { input.getReadPointer (0), input.getReadPointer (1) };
    float* out[2] = { output.getWritePointer (0), output.getWritePointer (1) };

    for (const bool bypassed : { false, true, false })
    {
        instance->SetBypass (bypassed);
        instance->Automate ("wetKnobValue", bypassed ? 0.2 : 0.8);
        instance->Process (in, out, 16); // the host posts the changed packet here

        for (const int blockSize : { 1, 64, 512, input.getNumSamples() })
            EXPECT_EQ (allocationsOf ([&] { instance->Process (in, out, blockSize); }), 0)
                << blockSize << " samples, bypassed " << bypassed;
    }
}

/*
 * Tests the reverb selected as algorithm index 2, one sample at a time. Each test gets a fresh
 * processor from running and feeds single samples through wetSample. It then reads the per-channel
 * state in chain.fdn to check three things: the direct sound, when each of the four lines first
 * sounds, and how a matrix mixes their outputs into the feedback. The last three tests pass the
 * index to shared checks for bounded tails, decaying tails and overflow across a switch.
 */
#include "AlgorithmTestSupport.h"

using namespace AlgorithmTest;

namespace
{
constexpr int fdn = 2;

// Rows give the feedback of lines 0 to 3, columns weight their outputs.
using Matrix = float[4][4];

// Each matrix has orthogonal rows. Every stautner row holds two entries of ±1, so its length is
// sqrt 2. Every hadamard and householder row holds four, so its length is 2. These are the scales
// the feedback test expects.
const Matrix stautner = { { 0, 1, 1, 0 }, { -1, 0, 0, -1 }, { 1, 0, 0, -1 }, { 0, 1, -1, 0 } };
const Matrix hadamard = { { 1, 1, 1, 1 }, { 1, -1, 1, -1 }, { 1, 1, -1, -1 }, { 1, -1, -1, 1 } };
const Matrix householder = { { 1, -1, -1, -1 }, { -1, 1, -1, -1 }, { -1, -1, 1, -1 }, { -1, -1, -1, 1 } };
} // namespace

TEST (FdnReverb, DirectSoundIsTheInputThroughFourScaledAllPasses)
{
    // The all-pass gains -0.75, 0.75, -0.75, 0.75 scaled by 0.7 * Dif + 0.3;
    // each passes -g times its input at once, and the result is halved.
    const struct
    {
        float diffusion;
        double gainMagnitude;
    } cases[] = { { 1.0f, 0.75 }, { 0.0f, 0.225 }, { 0.5f, 0.75 * 0.65 } };

    for (const auto& c : cases)
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            auto processor = running (fdn, 0);
            setValue (processor->diffusionAmountKnob, c.diffusion);

            // Example for diffusion 0.5: 0.7 * 0.5 + 0.3 = 0.65 scales 0.75 to 0.4875. The four
            // gains alternate in sign and each passes -g, so the product 0.4875^4 ≈ 0.0565 is
            // positive, and halving it gives about 0.0282.
            EXPECT_NEAR (wetSample (*processor, 1.0f, channel), 0.5 * std::pow (c.gainMagnitude, 4.0), 1e-7)
                << "diffusion " << c.diffusion << " channel " << channel;
        }
    }
}

TEST (FdnReverb, EachNetworkLineFirstSoundsAfterItsTableDelay)
{
    const double seconds[4][2] = {
        { 0.055645, 0.055647 }, { 0.061854, 0.061858 }, { 0.073604, 0.073602 }, { 0.081729, 0.081727 }
    };

    for (int channel = 0; channel < 2; ++channel)
    {
        auto processor = running (fdn, 1);
        int firstSound[4] = { -1, -1, -1, -1 };

        // 4200 samples outlast the longest delay in the table, 0.081729 s, which is about 3923
        // samples at 48 kHz.
        for (int t = 0; t < 4200; ++t)
        {
            wetSample (*processor, t == 0 ? 1.0f : 0.0f, channel);

            // Records the first sample at which each line's output leaves exact zero. A line that
            // never sounds keeps -1 and fails the check below.
            for (int line = 0; line < 4; ++line)
                if (firstSound[line] < 0 && processor->chain.fdn.state[channel].lineOutputs[line] != 0.0f)
                    firstSound[line] = t;
        }

        // The interpolation's left neighbour hears the echo one sample early.
        for (int line = 0; line < 4; ++line)
            EXPECT_NEAR (firstSound[line], seconds[line][channel] * 48000.0 - 1.0, 1.5)
                << "line " << line << " channel " << channel;
    }
}

TEST (FdnReverb, FeedbackMixesThisSamplesLineOutputsThroughTheMatrix)
{
    // Each matrix is orthogonal up to its scale, so the feedback's length is
    // the outputs' length times scale and loop gain: the loop cannot grow.
    const struct
    {
        int variant;
        const Matrix& matrix;
        double scale, gainAtTime0, gainAtTime1;
    } cases[] = {
        { 0, stautner, std::sqrt (2.0), 0.4, 0.65 },
        { 1, hadamard, 2.0, 0.28, 0.43 },
        { 2, householder, 2.0, 0.29, 0.471 },
        { 5, householder, 2.0, 0.29, 0.471 },
        { -1, householder, 2.0, 0.29, 0.471 },
    };

    for (const auto& c : cases)
    {
        for (const float time : { 0.0f, 0.5f, 1.0f })
        {
            // Variants 5 and -1 are expected to use the householder matrix, as variant 2 does.
            auto processor = running (fdn, c.variant);
            setValue (processor->reverbTimeKnob, time);
            // Time sets the loop gain by linear interpolation. For stautner at time 0.5 that is
            // 0.4 + 0.5 * 0.25 = 0.525.
            const double loopGain = c.gainAtTime0 + time * (c.gainAtTime1 - c.gainAtTime0);
            const auto input = noise (1, 4200);

            for (int t = 0; t < input.getNumSamples(); ++t)
            {
                wetSample (*processor, input.getSample (0, t), 1);

                // Checks start only after sample 4000, past the longest line delay, so every line
                // output already carries input.
                if (t < 4000)
                    continue;

                double outputLength = 0.0, feedbackLength = 0.0;

                for (int row = 0; row < 4; ++row)
                {
                    float sum = 0.0f;

                    for (int column = 0; column < 4; ++column)
                        sum += c.matrix[row][column] * processor->chain.fdn.state[1].lineOutputs[column];

                    const float feedback = processor->chain.fdn.state[1].feedback[row];
                    ASSERT_FLOAT_EQ (feedback, static_cast<float> (sum * loopGain))
                        << "variant " << c.variant << " time " << time << " row " << row << " sample " << t;

                    outputLength += std::pow (processor->chain.fdn.state[1].lineOutputs[row], 2.0);
                    feedbackLength += std::pow (feedback, 2.0);
                }

                ASSERT_NEAR (std::sqrt (feedbackLength), c.scale * loopGain * std::sqrt (outputLength),
                             1e-5 * std::sqrt (feedbackLength))
                    << "variant " << c.variant << " sample " << t;
            }
        }
    }
}

TEST (FdnReverb, NoiseThenSilenceStaysBoundedAtEveryRate)
{
    expectBoundedTailsAtEveryRate (fdn, 1.0f);
}

TEST (FdnReverb, TailsDecayBelowFullTime)
{
    expectDecayingTails (fdn);
}

TEST (FdnReverb, FeedbackCarriesNoOverflowAcrossASwitch)
{
    for (int variant = 0; variant < 3; ++variant)
        expectOverflowDoesNotOutliveASwitch (fdn, variant);
}

#include "AlgorithmTestSupport.h"

using namespace AlgorithmTest;

namespace
{
constexpr int dattorro = 3;

// Which earlier value of a tank all-pass ring one output term reads: the value
// the line's all-pass stored callsEarlier calls before the current one, where
// that count includes the line's own delay when withLineDelay is set.
struct Term
{
    int line;
    bool withLineDelay;
    int callsEarlier;
    float weight;
};

const Term outputTerms[2][7] = {
    { { 8, true, 266, 0.6f }, { 8, true, 2974, 0.6f }, { 10, false, 1913, -0.6f }, { 10, true, 1996, 0.6f },
      { 4, true, 1990, -0.6f }, { 6, false, 187, -0.6f }, { 6, true, 1066, -0.6f } },
    { { 4, true, 353, 0.6f }, { 4, true, 3627, 0.6f }, { 6, false, 1228, -0.6f }, { 6, true, 2673, 0.6f },
      { 8, true, 2111, -0.6f }, { 10, false, 335, -0.6f }, { 10, true, 121, -0.6f } },
};

int callsEarlier (const Processor& processor, const Term& term, int channel)
{
    return term.callsEarlier + (term.withLineDelay ? static_cast<int> (processor.chain.tables.delayTimes[term.line][channel]) : 0);
}
} // namespace

TEST (DattorroPlate, OutputIsTheSignedSumOfSevenTankTaps)
{
    for (const double rate : { 48000.0, 192000.0 })
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            for (const auto& term : outputTerms[channel])
            {
                // Silent history but for one marked cell: only the term that
                // reads it speaks in this sample.
                auto processor = running (dattorro, 0, rate);
                processor->chain.lines (channel).setCellBehind (term.line, callsEarlier (*processor, term, channel), 1.0f);

                EXPECT_FLOAT_EQ (wetSample (*processor, 0.0f, channel), term.weight)
                    << "line " << term.line << " offset " << term.callsEarlier << " channel " << channel << " at "
                    << rate;
            }
        }
    }
}

TEST (DattorroPlate, EachChannelFirstHearsTheDampedDiffusedInputAtItsEarliestTap)
{
    // The input low-pass passes (1 - k) of an impulse at once, the four
    // diffusers -Dif * g each, and the tank's first all-pass stores (1 - 0.7^2)
    // of that; the earliest tap of each channel then plays it at 0.6.
    const struct
    {
        int variant;
        float diffusion;
        double damping;
    } cases[] = {
        { 0, 1.0f, 0.0 }, { 1, 1.0f, 0.05 }, { 2, 1.0f, 0.5 }, { 7, 1.0f, 0.5 }, { 0, 0.5f, 0.0 },
    };

    for (const auto& c : cases)
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            auto processor = running (dattorro, c.variant);
            setValue (processor->diffusionAmountKnob, c.diffusion);
            const auto& earliest = outputTerms[channel][0];
            const int expectedTime = callsEarlier (*processor, earliest, channel);

            const auto response = impulseResponse (*processor, channel, expectedTime + 1);
            const double dif = c.diffusion;
            const double expected = 0.6 * 0.51 * (1.0 - c.damping) * (0.75 * dif) * (0.75 * dif) * (0.625 * dif)
                                    * (0.625 * dif);

            EXPECT_EQ (firstAbove (response, 0.0f), expectedTime) << "variant " << c.variant << " channel " << channel;
            EXPECT_NEAR (response.back(), expected, 1e-6) << "variant " << c.variant << " channel " << channel;
        }
    }
}

TEST (DattorroPlate, WithoutDiffusionTheInputDiffusersAreDelays)
{
    auto processor = running (dattorro, 0);
    setValue (processor->diffusionAmountKnob, 0.0f);
    const auto response = impulseResponse (*processor, 1, 3000);

    const double diffusers = (0.004771 + 0.00359 + 0.01273 + 0.0093) * 48000.0;
    EXPECT_NEAR (firstAbove (response, 0.0f), diffusers - 4.0 + callsEarlier (*processor, outputTerms[1][0], 1), 3.0);
}

TEST (DattorroPlate, NoiseThenSilenceStaysBoundedAtEveryRate)
{
    expectBoundedTailsAtEveryRate (dattorro, 1.0f);
}

TEST (DattorroPlate, TailsDecayBelowFullTime)
{
    expectDecayingTails (dattorro);
}

TEST (DattorroPlate, TankStateCarriesNoOverflowAcrossASwitch)
{
    for (int variant = 0; variant < 3; ++variant)
        expectOverflowDoesNotOutliveASwitch (dattorro, variant);
}

#include "PluginProcessor.h"
#include "FiniteOrZero.h"

#include <algorithm>
#include <cmath>

namespace
{
// The second-order low-pass that closes each room's loop; outputScale is
// applied to the sum before it is stored, so the medium room's memories hold
// the scaled values.
struct LoopFilter
{
    double b0, b1, b2, c1, c2, outputScale;
};

constexpr LoopFilter smallRoomFilter { 0.0538, 0.1076, 0.0538, 1.2452, -0.4604, 1.0 };
constexpr LoopFilter mediumRoomFilter { 0.0216, 0.0432, 0.0216, 1.5431, -0.6296, 0.9 };
constexpr LoopFilter largeRoomFilter { 0.0216, 0.0432, 0.0216, 1.5431, -0.6296, 1.0 };

// The deepest modulation swing, in samples.
constexpr float deepestSwing = 16.0f;

// A nested stage rewrites two cells well behind its line's write position,
// which up to 192 kHz are older than anything the line's all-pass reads before
// it overwrites them: the rewrites never reach the output. On rings too short
// for that (higher rates), they would be read back into the room's loop and
// make it grow without bound, so there the stage is left out.
bool rewritesStayBehindReads (float allPassDelay, float a, int c) noexcept
{
    constexpr int mask = VelmoraAudioProcessor::ringMask;

    // Offsets from the next call's write position; they only grow from there
    // until the all-pass overwrites the cells.
    const int n = static_cast<int> (a);
    const int newestRewritten = std::min ((-c - n - 1) & mask, (-c) & mask);

    // The all-pass reads four neighbours around its modulated delay.
    const int oldestRead = static_cast<int> (std::floor (allPassDelay + deepestSwing)) + 2;
    const int newestRead = static_cast<int> (std::floor (allPassDelay - deepestSwing)) - 1;

    return oldestRead <= mask && newestRead >= 0 && oldestRead < newestRewritten;
}

// Offsets of the second nested stage: the first stage's delay plus a margin,
// summed in float and rounded up.
int offsetAfter (float firstStageDelay, float margin) noexcept
{
    return static_cast<int> (std::ceil (firstStageDelay + margin));
}
} // namespace

float VelmoraAudioProcessor::Gardner (float x, int channel)
{
    if (! hasState (channel))
        return x;

    const auto& d = delayTimes;
    const auto& G = gainValues;
    const double time = valueOf (*reverbTimeKnob);
    const double diffusion = valueOf (*diffusionAmountKnob);

    // x0, x1, x2, y1, y2 and f of this channel's loop filter.
    const auto filterState = [this, channel] (int i) -> float& { return gardnerFilterState[i][channel]; };

    const float feedback = filterState (5);

    const auto loopSum = [feedback] (double loopGain, float signal)
    {
        return static_cast<float> (feedback * loopGain + signal);
    };

    const auto runLoopFilter = [&filterState] (const LoopFilter& c, float input)
    {
        float& x0 = filterState (0);
        float& x1 = filterState (1);
        float& x2 = filterState (2);
        float& y1 = filterState (3);
        float& y2 = filterState (4);

        x0 = finiteOrZero (input);
        const auto y = finiteOrZero (static_cast<float> ((c.b0 * x0 + c.b1 * x1 + c.b2 * x2 + c.c1 * y1 + c.c2 * y2)
                                                         * c.outputScale));
        filterState (5) = y;
        y2 = y1;
        y1 = y;
        x2 = x1;
        x1 = x0;
    };

    // The nested stage on a line, with the delay and gain of stageLine, after
    // the all-pass of that line has run with allPassDelay.
    const auto nestedStage = [&] (int line, float allPassDelay, int stageLine, int c)
    {
        if (rewritesStayBehindReads (allPassDelay, d[stageLine][channel], c))
            nestedAllPass2 (line, channel, d[stageLine][channel], G[stageLine][channel], c);
    };

    // The decorrelating input pair; only it follows Diffusion.
    const double inputScale = diffusion * 0.75 + 0.25;
    float u = allPass (10, channel, x, d[10][channel], static_cast<float> (G[10][channel] * inputScale));
    u = allPass (11, channel, u, d[11][channel], static_cast<float> (G[11][channel] * inputScale));

    switch (runningVariantAs<GardnerVariant>())
    {
        case GardnerVariant::smallRoom:
        {
            float v = loopSum (0.21 * time + 0.24, u);
            v = delay (0, channel, v, d[0][channel]);
            const float A = allPass (1, channel, v, d[1][channel], G[1][channel]);
            nestedStage (1, d[1][channel], 2, 5);
            nestedStage (1, d[1][channel], 3, offsetAfter (d[2][channel], 6.0f));
            const float B = allPass (4, channel, A, d[4][channel], G[4][channel]);
            nestedStage (4, d[4][channel], 5, 1);
            runLoopFilter (smallRoomFilter, B);
            return finiteOrZero (static_cast<float> (0.5f * A + 0.5 * B));
        }

        case GardnerVariant::mediumRoom:
        {
            const double loopGain = 0.4 * time + 0.3;

            // The all-pass on ring 1 takes the delay and gain of line 0.
            const float A = allPass (1, channel, loopSum (loopGain, u), d[0][channel], G[0][channel]);
            nestedStage (1, d[0][channel], 1, 5);
            nestedStage (1, d[0][channel], 2, offsetAfter (d[1][channel], 4.0f));
            auto out = static_cast<float> (0.45 * A);

            const float P = delay (3, channel, A, d[3][channel]);
            const float B = allPass (4, channel, loopSum (loopGain, P), d[4][channel], G[4][channel]);
            const float Q = delay (5, channel, B, d[5][channel]);
            out = static_cast<float> (out + 0.45 * Q);

            // The raw input enters a second time here, and the loop's
            // feedback without a loop gain.
            const float R = delay (6, channel, Q, d[6][channel]);
            const float v = static_cast<float> (x + 0.4 * R) + feedback;
            const float C = allPass (7, channel, v, d[7][channel], G[7][channel]);
            nestedStage (7, d[7][channel], 8, 5);
            const double wet = out + 0.45 * C;

            const float S = delay (9, channel, C, d[9][channel]);
            runLoopFilter (mediumRoomFilter, S);
            return finiteOrZero (static_cast<float> (wet));
        }

        case GardnerVariant::largeRoom:
        {
            float A = allPass (0, channel, loopSum (0.38 * time + 0.3, u), d[0][channel], G[0][channel]);
            A = allPass (1, channel, A, d[1][channel], G[1][channel]);

            const float P = delay (2, channel, A, d[2][channel]);
            auto out = static_cast<float> (0.31 * P);

            const float B = allPass (3, channel, P, d[3][channel], G[3][channel]);
            nestedStage (3, d[3][channel], 4, 5);

            const float Q = delay (5, channel, B, d[5][channel]);
            out = static_cast<float> (out + 0.22 * Q);

            const float R = delay (6, channel, Q, d[6][channel]);
            const float C = allPass (7, channel, R, d[7][channel], G[7][channel]);
            nestedStage (7, d[7][channel], 8, 5);
            nestedStage (7, d[7][channel], 9, offsetAfter (d[8][channel], 6.0f));
            const double wet = out + 0.3 * C;

            runLoopFilter (largeRoomFilter, C);
            return finiteOrZero (static_cast<float> (wet));
        }
    }

    return u;
}

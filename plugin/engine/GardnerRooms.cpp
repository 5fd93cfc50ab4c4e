#include "Reverbs.h"

#include <algorithm>

// The second-order low-pass that closes each room's loop; outputScale is
// applied to the sum before it is stored, so the medium room's memories hold
// the scaled values.
struct GardnerRooms::LoopFilter
{
    double b0, b1, b2, c1, c2, outputScale;
};

namespace
{
constexpr GardnerRooms::LoopFilter smallRoomFilter { 0.0538, 0.1076, 0.0538, 1.2452, -0.4604, 1.0 };
constexpr GardnerRooms::LoopFilter mediumRoomFilter { 0.0216, 0.0432, 0.0216, 1.5431, -0.6296, 0.9 };
constexpr GardnerRooms::LoopFilter largeRoomFilter { 0.0216, 0.0432, 0.0216, 1.5431, -0.6296, 1.0 };

// The deepest modulation swing, in samples.
constexpr float deepestSwing = 16.0f;

// A nested stage rewrites two cells well behind its line's write position,
// which on rings long enough for the rate are older than anything the line's
// all-pass reads before it overwrites them: the rewrites never reach the
// output. On rings too short for that (rates above 192 kHz), they would be
// read back into the room's loop and make it grow without bound, so there the
// stage is left out.
bool rewritesStayBehindReads (float allPassDelay, float a, int c, int mask) noexcept
{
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

void GardnerRooms::startRun (DelayLines& lines, const ReverbRun& run) noexcept
{
    const int channel = run.channel;
    const auto d = [&] (int line) { return run.tables.delayTimes[line][channel]; };
    const double time = run.knobs.time;

    // The decorrelating input pair; only it follows Diffusion.
    const double inputScale = static_cast<double> (run.knobs.diffusion) * 0.75 + 0.25;

    for (int i = 0; i < 2; ++i)
        inputGains[i] = static_cast<float> (run.tables.gainValues[10 + i][channel] * inputScale);

    for (int line = 0; line < 10; ++line)
        gains[line] = run.tables.gainValues[line][channel];

    // A nested stage with the delay and gain of stageLine, on the ring of
    // `line` just after its all-pass has run, c cells ahead of its write
    // position.
    const auto stage = [&] (int line, float allPassDelay, int stageLine, int c)
    {
        return NestedStage { line, d (stageLine), gains[stageLine], c,
                             rewritesStayBehindReads (allPassDelay, d (stageLine), c, lines.capacity() - 1) };
    };

    room = reverbVariantFor<GardnerVariant> (run.variant);

    switch (room)
    {
        case GardnerVariant::smallRoom:
            loopGain = 0.21 * time + 0.24;
            stages[0] = stage (1, d (1), 2, 5);
            stages[1] = stage (1, d (1), 3, offsetAfter (d (2), 6.0f));
            stages[2] = stage (4, d (4), 5, 1);
            break;

        case GardnerVariant::mediumRoom:
            // The all-pass on ring 1 runs with the delay of line 0.
            loopGain = 0.4 * time + 0.3;
            stages[0] = stage (1, d (0), 1, 5);
            stages[1] = stage (1, d (0), 2, offsetAfter (d (1), 4.0f));
            stages[2] = stage (7, d (7), 8, 5);
            break;

        case GardnerVariant::largeRoom:
            loopGain = 0.38 * time + 0.3;
            stages[0] = stage (3, d (3), 4, 5);
            stages[1] = stage (7, d (7), 8, 5);
            stages[2] = stage (7, d (7), 9, offsetAfter (d (8), 6.0f));
            break;
    }
}

forcedinline float GardnerRooms::process (DelayLines& lines, float x, int) noexcept
{
    float u = lines.allPass (10, x, inputGains[0]);
    u = lines.allPass (11, u, inputGains[1]);

    float wet = u;

    switch (room)
    {
        case GardnerVariant::smallRoom:  wet = smallRoom (lines, u); break;
        case GardnerVariant::mediumRoom: wet = mediumRoom (lines, x, u); break;
        case GardnerVariant::largeRoom:  wet = largeRoom (lines, u); break;
    }

    // An overflow stays here rather than in the output filters' memories.
    return finiteOrZero (wet);
}

template struct SampleLoop<GardnerRooms>;

void GardnerRooms::nestedStage (DelayLines& lines, int index) noexcept
{
    const auto& stage = stages[index];

    if (stage.runs)
        lines.nestedAllPass2 (stage.line, stage.a, stage.b, stage.c);
}

void GardnerRooms::runLoopFilter (const LoopFilter& c, float input) noexcept
{
    x0 = finiteOrZero (input);
    const auto y = finiteOrZero (static_cast<float> ((c.b0 * x0 + c.b1 * x1 + c.b2 * x2 + c.c1 * y1 + c.c2 * y2)
                                                     * c.outputScale));
    f = y;
    y2 = y1;
    y1 = y;
    x2 = x1;
    x1 = x0;
}

float GardnerRooms::smallRoom (DelayLines& lines, float u) noexcept
{
    float v = lines.delay (0, loopSum (loopGain, u));
    const float A = lines.allPass (1, v, gains[1]);
    nestedStage (lines, 0);   // both on ring 1
    nestedStage (lines, 1);
    const float B = lines.allPass (4, A, gains[4]);
    nestedStage (lines, 2);   // on ring 4
    runLoopFilter (smallRoomFilter, B);
    return static_cast<float> (0.5f * A + 0.5 * B);
}

// x is the room's own input, before the decorrelating pair.
float GardnerRooms::mediumRoom (DelayLines& lines, float x, float u) noexcept
{
    // The all-pass on ring 1 takes the gain of line 0.
    const float A = lines.allPass (1, loopSum (loopGain, u), gains[0]);
    nestedStage (lines, 0);   // both on ring 1
    nestedStage (lines, 1);
    auto out = static_cast<float> (0.45 * A);

    const float P = lines.delay (3, A);
    const float B = lines.allPass (4, loopSum (loopGain, P), gains[4]);
    const float Q = lines.delay (5, B);
    out = static_cast<float> (out + 0.45 * Q);

    // The raw input enters a second time here, and the loop's feedback
    // without a loop gain.
    const float R = lines.delay (6, Q);
    const float v = static_cast<float> (x + 0.4 * R) + f;
    const float C = lines.allPass (7, v, gains[7]);
    nestedStage (lines, 2);   // on ring 7
    const double wet = out + 0.45 * C;

    const float S = lines.delay (9, C);
    runLoopFilter (mediumRoomFilter, S);
    return static_cast<float> (wet);
}

float GardnerRooms::largeRoom (DelayLines& lines, float u) noexcept
{
    float A = lines.allPass (0, loopSum (loopGain, u), gains[0]);
    A = lines.allPass (1, A, gains[1]);

    const float P = lines.delay (2, A);
    auto out = static_cast<float> (0.31 * P);

    const float B = lines.allPass (3, P, gains[3]);
    nestedStage (lines, 0);   // on ring 3

    const float Q = lines.delay (5, B);
    out = static_cast<float> (out + 0.22 * Q);

    const float R = lines.delay (6, Q);
    const float C = lines.allPass (7, R, gains[7]);
    nestedStage (lines, 1);   // both on ring 7
    nestedStage (lines, 2);
    const double wet = out + 0.3 * C;

    runLoopFilter (largeRoomFilter, C);
    return static_cast<float> (wet);
}

#include "PluginProcessor.h"
#include "FiniteOrZero.h"

#include <algorithm>
#include <array>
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

// A nested stage with the delay and gain of stageLine, on the ring of `line`
// just after its all-pass has run, c cells ahead of its write position;
// `runs` where its rewrites stay behind that all-pass's reads.
struct NestedStage
{
    int line, stageLine, c;
    bool runs;
};

using NestedStages = std::array<NestedStage, 3>;

// Each room's three nested stages, in the order it runs them. They follow
// from the tables alone, so a run works them out once.
NestedStages nestedStagesOf (GardnerVariant variant, const VelmoraAudioProcessor& processor, int channel) noexcept
{
    const auto d = [&] (int line) { return processor.delayTimes[line][channel]; };
    const auto stage = [&] (int line, float allPassDelay, int stageLine, int c)
    {
        return NestedStage { line, stageLine, c, rewritesStayBehindReads (allPassDelay, d (stageLine), c) };
    };

    switch (variant)
    {
        case GardnerVariant::smallRoom:
            return { stage (1, d (1), 2, 5), stage (1, d (1), 3, offsetAfter (d (2), 6.0f)), stage (4, d (4), 5, 1) };

        case GardnerVariant::mediumRoom:
            // The all-pass on ring 1 runs with the delay of line 0.
            return { stage (1, d (0), 1, 5), stage (1, d (0), 2, offsetAfter (d (1), 4.0f)), stage (7, d (7), 8, 5) };

        case GardnerVariant::largeRoom:
            return { stage (3, d (3), 4, 5), stage (7, d (7), 8, 5), stage (7, d (7), 9, offsetAfter (d (8), 6.0f)) };
    }

    return {};
}

// One channel's view of the processor while a room runs one sample: its
// lines, table entries, the loop's feedback from the previous sample, the
// nested stages and the loop filter.
template <typename Lines>
struct Room
{
    VelmoraAudioProcessor& processor;
    Lines& lines;
    const int channel;
    const float feedback;   // f, the loop filter's latest output
    const NestedStages& stages;

    float d (int line) const noexcept { return processor.delayTimes[line][channel]; }
    float G (int line) const noexcept { return processor.gainValues[line][channel]; }

    float loopSum (double loopGain, float signal) const noexcept
    {
        return static_cast<float> (feedback * loopGain + signal);
    }

    // The room's nested stage number `index`.
    void nestedStage (int index) const noexcept
    {
        const auto& stage = stages[static_cast<size_t> (index)];

        if (stage.runs)
            lines.nestedAllPass2 (stage.line, d (stage.stageLine), G (stage.stageLine), stage.c);
    }

    void runLoopFilter (const LoopFilter& c, float input) const noexcept
    {
        auto& state = processor.gardnerFilterState;
        float& x0 = state[0][channel];
        float& x1 = state[1][channel];
        float& x2 = state[2][channel];
        float& y1 = state[3][channel];
        float& y2 = state[4][channel];

        x0 = finiteOrZero (input);
        const auto y = finiteOrZero (static_cast<float> ((c.b0 * x0 + c.b1 * x1 + c.b2 * x2 + c.c1 * y1 + c.c2 * y2)
                                                         * c.outputScale));
        state[5][channel] = y;
        y2 = y1;
        y1 = y;
        x2 = x1;
        x1 = x0;
    }
};

template <typename Lines>
float smallRoom (const Room<Lines>& room, double time, float u)
{
    auto& lines = room.lines;

    float v = room.loopSum (0.21 * time + 0.24, u);
    v = lines.delay (0, v, room.d (0));
    const float A = lines.allPass (1, v, room.d (1), room.G (1));
    room.nestedStage (0);   // both on ring 1
    room.nestedStage (1);
    const float B = lines.allPass (4, A, room.d (4), room.G (4));
    room.nestedStage (2);   // on ring 4
    room.runLoopFilter (smallRoomFilter, B);
    return static_cast<float> (0.5f * A + 0.5 * B);
}

// x is the room's own input, before the decorrelating pair.
template <typename Lines>
float mediumRoom (const Room<Lines>& room, double time, float x, float u)
{
    auto& lines = room.lines;
    const double loopGain = 0.4 * time + 0.3;

    // The all-pass on ring 1 takes the delay and gain of line 0.
    const float A = lines.allPass (1, room.loopSum (loopGain, u), room.d (0), room.G (0));
    room.nestedStage (0);   // both on ring 1
    room.nestedStage (1);
    auto out = static_cast<float> (0.45 * A);

    const float P = lines.delay (3, A, room.d (3));
    const float B = lines.allPass (4, room.loopSum (loopGain, P), room.d (4), room.G (4));
    const float Q = lines.delay (5, B, room.d (5));
    out = static_cast<float> (out + 0.45 * Q);

    // The raw input enters a second time here, and the loop's feedback
    // without a loop gain.
    const float R = lines.delay (6, Q, room.d (6));
    const float v = static_cast<float> (x + 0.4 * R) + room.feedback;
    const float C = lines.allPass (7, v, room.d (7), room.G (7));
    room.nestedStage (2);   // on ring 7
    const double wet = out + 0.45 * C;

    const float S = lines.delay (9, C, room.d (9));
    room.runLoopFilter (mediumRoomFilter, S);
    return static_cast<float> (wet);
}

template <typename Lines>
float largeRoom (const Room<Lines>& room, double time, float u)
{
    auto& lines = room.lines;

    float A = lines.allPass (0, room.loopSum (0.38 * time + 0.3, u), room.d (0), room.G (0));
    A = lines.allPass (1, A, room.d (1), room.G (1));

    const float P = lines.delay (2, A, room.d (2));
    auto out = static_cast<float> (0.31 * P);

    const float B = lines.allPass (3, P, room.d (3), room.G (3));
    room.nestedStage (0);   // on ring 3

    const float Q = lines.delay (5, B, room.d (5));
    out = static_cast<float> (out + 0.22 * Q);

    const float R = lines.delay (6, Q, room.d (6));
    const float C = lines.allPass (7, R, room.d (7), room.G (7));
    room.nestedStage (1);   // both on ring 7
    room.nestedStage (2);
    const double wet = out + 0.3 * C;

    room.runLoopFilter (largeRoomFilter, C);
    return static_cast<float> (wet);
}
} // namespace

template <typename Lines, typename Stages>
float VelmoraAudioProcessor::gardnerSample (Lines& lines, float x, int channel, const Stages& nestedStages) noexcept
{
    if (! hasState (channel))
        return x;

    const double time = valueOf (*reverbTimeKnob);
    const double diffusion = valueOf (*diffusionAmountKnob);
    const Room<Lines> room { *this, lines, channel, gardnerFilterState[5][channel], nestedStages };

    // The decorrelating input pair; only it follows Diffusion.
    const double inputScale = diffusion * 0.75 + 0.25;
    float u = lines.allPass (10, x, room.d (10), static_cast<float> (room.G (10) * inputScale));
    u = lines.allPass (11, u, room.d (11), static_cast<float> (room.G (11) * inputScale));

    float wet = u;

    switch (runningVariantAs<GardnerVariant>())
    {
        case GardnerVariant::smallRoom:  wet = smallRoom (room, time, u); break;
        case GardnerVariant::mediumRoom: wet = mediumRoom (room, time, x, u); break;
        case GardnerVariant::largeRoom:  wet = largeRoom (room, time, u); break;
    }

    // An overflow stays here rather than in the output filters' memories.
    return finiteOrZero (wet);
}

float VelmoraAudioProcessor::Gardner (float x, int channel)
{
    if (! hasState (channel))
        return x;

    CallByCallLines lines (*this, channel);
    return gardnerSample (lines, x, channel, nestedStagesOf (runningVariantAs<GardnerVariant>(), *this, channel));
}

void VelmoraAudioProcessor::runGardner (float* wet, int length, int channel) noexcept
{
    const auto stages = nestedStagesOf (runningVariantAs<GardnerVariant>(), *this, channel);
    runAlgorithm (wet, length, channel, [&] (auto& lines, float x, int) { return gardnerSample (lines, x, channel, stages); });
}

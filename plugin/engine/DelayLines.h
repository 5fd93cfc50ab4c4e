#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>
#include <vector>

// How the engine is built
// -----------------------
// VelmoraAudioProcessor (PluginProcessor.h) is the plug-in's shell: the nine
// parameters, the saved state, the buses, and the hand-over of the editor's
// selection to the audio thread. It owns one ProcessingChain
// (ProcessingChain.h), which turns a block into output: bit depth, pre-delay,
// the selected reverb, high-pass, low-pass, mix and gain. The knobs are read
// once per block into a KnobValues.
//
// The chain cuts a block into runs of at most maxRunLength samples. Each
// channel has one DelayLines (this file): its thirteen rings, their write
// positions and LFO phases. At the start of a run the chain declares the
// lines the selected reverb reads and the table entries they read with (the
// wiring in DelayTables.cpp), and the DelayLines work out every read of the
// run at once: LFO phases and sines, read positions, and the interpolated
// values wherever the run's own writes cannot reach the cells. The reverb
// (SchroederMoorer.cpp, FdnReverb.cpp, DattorroPlate.cpp, GardnerRooms.cpp)
// then runs sample by sample as a signal-flow listing of the primitives
// below; a read whose cells the run writes is interpolated when it is made.
// A run of one sample is the per-call formula: the processor's per-sample
// functions (delay, allPass, SchroederReverb, ...) are such runs.
//
// Ring convention: a writing call writes one cell at the line's write
// position w and then moves w down by one, so at the start of a call the cell
// at w + n holds the value written n calls earlier. Every ring has the same
// capacity, a power of two, sized by the chain for the sample rate.

// One channel's delay lines: lines 0 to 11 serve the reverbs, line 12 the
// pre-delay, whose LFO rate is 0.
class DelayLines
{
public:
    static constexpr int numLines = 13;
    static constexpr int maxRunLength = 64;
    DelayLines() = default;

    // Gives every ring this capacity, a power of two (allocating; never on
    // the audio thread). Each ring keeps the newest values that fit;
    // positions and phases carry on.
    void allocate (int capacity);

    // Zeroes every cell; write positions and LFO phases carry on.
    void clear() noexcept;

    int capacity() const noexcept { return mask + 1; }
    int writePosition (int line) const noexcept { return positions[(size_t) line]; }
    size_t memoryBytes() const noexcept { return memory.size() * sizeof (float); }

    // The cell holding the value written `callsEarlier` calls ago (0: the
    // oldest, which the next writing call overwrites); any offset is reduced
    // into the ring.
    float cellBehind (int line, int callsEarlier) const noexcept
    {
        return rings[(size_t) line][(positions[(size_t) line] + callsEarlier) & mask];
    }

    // The cells a tap `callsEarlier` behind the write position reads over
    // the line's next `length` writing calls: use (n, cell) for call n, which
    // reads the cell n further down the ring. Down from the first cell to the
    // ring's start, then on from its end: loops of side-by-side cells, which
    // vectorise.
    template <typename Use>
    void forEachTapCell (int line, int callsEarlier, int length, Use&& use) const noexcept
    {
        const float* ring = rings[(size_t) line];

        for (int n = 0, cell = (positions[(size_t) line] + callsEarlier) & mask; n < length; cell = mask)
        {
            const int count = std::min (length - n, cell + 1);

            for (int i = 0; i < count; ++i)
                use (n + i, ring[cell - i]);

            n += count;
        }
    }

    void setCellBehind (int line, int callsEarlier, float value) noexcept
    {
        writeCell (line, (positions[(size_t) line] + callsEarlier) & mask, value);
    }

    // LFO phases in radians, kept in [0, 2 pi); increments in radians per call.
    float lfoPhase (int line) const noexcept { return phases[(size_t) line]; }
    void setLfoPhase (int line, float phase) noexcept;
    float lfoIncrement (int line) const noexcept { return increments[(size_t) line]; }
    void setLfoIncrement (int line, float increment) noexcept;

    // The LFO's sine of a phase in [0, 2 pi), to within a few units in the
    // last place of the double result; every modulated read uses it.
    static double lfoSine (float phase) noexcept;

    //==============================================================================
    // A line read in a run, once per sample, with its delay in samples; the
    // pre-delay may give one delay per sample instead.
    struct Read
    {
        int line;
        float delay;
        const float* delayPerSample = nullptr;
    };

    // Works out every declared read of a run of `length` samples (1 to
    // maxRunLength) with the modulation depth `depth`. Until finishRun, every
    // declared line must be read exactly once per sample, and startSample
    // names the sample.
    void startRun (const Read* reads, int numReads, float depth, int length) noexcept;
    void startSample (int sampleInRun) noexcept { sample = sampleInRun; }

    // Asks the cache for the cells a run of runLength writing calls will
    // find from callsEarlier to callsEarlier + count behind its writes: they
    // were last touched long ago, and many instances take turns with the
    // cache.
    void prefetchBehind (int line, int callsEarlier, int runLength, int count) const noexcept;
    void finishRun() noexcept;

    // One call of a line that reads with delay d: a run of one sample.
    template <typename Step>
    auto once (int line, float d, float depth, Step&& step) noexcept
    {
        const Read read { line, d };
        startRun (&read, 1, depth, 1);
        startSample (0);
        const auto result = step (*this);
        finishRun();
        return result;
    }

    //==============================================================================
    // The primitives, one sample of one line inside a run.

    // Writes x, then reads: a delay of 0 returns x.
    forcedinline float delay (int line, float x) noexcept
    {
        writeCell (line, positions[(size_t) line], x);
        const float out = read (line);
        advance (line);
        return out;
    }

    // Reads r, writes x + g r; returns r.
    forcedinline float feedbackComb (int line, float x, float g) noexcept
    {
        const float r = read (line);
        writeAndAdvance (line, x + g * r);
        return r;
    }

    // Reads r, y = r - g x, writes x + g y; returns y.
    forcedinline float allPass (int line, float x, float g) noexcept
    {
        const float r = read (line);
        const float y = r - g * x;
        writeAndAdvance (line, x + g * y);
        return y;
    }

    // A comb whose loop averages the read with the value written 6000 calls
    // earlier; returns the read.
    forcedinline float feedbackCombMoorer (int line, float x, float g) noexcept
    {
        const float r = read (line);
        const float p = cellBehind (line, 6000);
        writeAndAdvance (line, static_cast<float> (static_cast<double> (x) + static_cast<double> ((p + r) * g) * 0.5));
        return r;
    }

    // Writes x, then adds the taps (offsets behind the write, gains) to it.
    template <int numTaps>
    forcedinline float earlyReflections (int line, float x, const int (&offsets)[numTaps], const float (&gains)[numTaps]) noexcept
    {
        const int w = positions[(size_t) line];
        writeCell (line, w, x);
        float sum = x;

        for (int tap = 0; tap < numTaps; ++tap)
            sum = gains[tap] * rings[(size_t) line][(w + offsets[tap]) & mask] + sum;

        advance (line);
        return sum;
    }

    // Rewrites two cells behind the write position in place (inner delay a,
    // gain b, offset c); moves nothing.
    forcedinline void nestedAllPass2 (int line, float a, float b, int c) noexcept
    {
        const int w = positions[(size_t) line];
        const int n = static_cast<int> (a);
        const float* ring = rings[(size_t) line];

        const int p1 = (w - c - n - 1) & mask;
        const int p2 = (w - c) & mask;
        const int p3 = (w - c - 1) & mask;   // the same cell as p1 when n is 0

        writeCell (line, p1, ring[p1] + b * ring[p2]);
        writeCell (line, p2, ring[p3] - b * ring[p1]);
    }

    // Writes a value and moves on, without reading.
    forcedinline void writeAndAdvance (int line, float value) noexcept
    {
        writeCell (line, positions[(size_t) line], value);
        advance (line);
    }

    // The four-point cubic at fraction f, given f and its square and cube;
    // for a float, or lane by lane for a vector of them. Inlined in every
    // build: its vector forms run inside functions built for wider vectors
    // than the rest of the engine, and may not be called.
    template <typename Sample>
    __attribute__ ((always_inline)) static Sample catmullRom (Sample y0, Sample y1, Sample y2, Sample y3, Sample f, Sample f2, Sample f3) noexcept
    {
        const Sample c1 = 0.5f * y2 - 0.5f * y0;
        const Sample c2 = y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3;
        const Sample c3 = -0.5f * y0 + 1.5f * y1 - 1.5f * y2 + 0.5f * y3;
        return y1 + c1 * f + c2 * f2 + c3 * f3;
    }

private:
    // The line's modulated read in this sample: made ahead, or made now from
    // the position worked out for it.
    forcedinline float read (int line) const noexcept
    {
        if ((readAhead & (1u << line)) != 0)
            return values[line][sample];

        const float* ring = rings[(size_t) line];
        const int first = (positions[(size_t) line] + whole[line][sample] - 1) & mask;
        const float f = fraction[line][sample];

        if (first <= mask - 3)
            return catmullRom (ring[first], ring[first + 1], ring[first + 2], ring[first + 3], f, f * f, f * f * f);

        return catmullRom (ring[first], ring[(first + 1) & mask], ring[(first + 2) & mask], ring[(first + 3) & mask],
                           f, f * f, f * f * f);
    }

    forcedinline void writeCell (int line, int position, float value) noexcept
    {
        rings[(size_t) line][position] = value;
    }

    forcedinline void advance (int line) noexcept
    {
        positions[(size_t) line] = (positions[(size_t) line] - 1) & mask;
    }

    void stepPhases (int length) noexcept;
    void workOutPositions (int line, const Read&, float depth, int length) noexcept;

    // Every ring, one after the other, each padded so that the rings' write
    // positions do not all fall into one cache set.
    std::vector<float> memory;
    std::array<float*, numLines> rings {};
    int mask = 0;
    std::array<int, numLines> positions {};
    std::array<float, numLines> phases {};
    std::array<float, numLines> increments {};

    // The run: its length, the sample being made, the lines declared for it
    // and those read ahead (a bit per line).
    int length = 0;
    int sample = 0;
    unsigned int declared = 0;
    unsigned int readAhead = 0;

    // [line][sample]: the phase each read uses (and the one after the run),
    // the integer part k of its position D and the fraction D - k, and the
    // reads made ahead.
    static constexpr int phaseLanes = 16;   // lines stepped side by side, four to a vector
    alignas (32) float phaseAt[phaseLanes][maxRunLength + 4] {};   // with room for whole vectors
    alignas (32) int whole[numLines][maxRunLength] {};
    alignas (32) float fraction[numLines][maxRunLength] {};
    alignas (32) float values[numLines][maxRunLength] {};

    JUCE_DECLARE_NON_COPYABLE (DelayLines)
};

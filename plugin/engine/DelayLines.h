#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>
#include <vector>

struct DelayTables;
struct KnobValues;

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
// positions and LFO phases. Each reverb is one class in a header of its own
// (Schroeder.h, Moorer.h, FeedbackDelayNetwork.h, DattorroPlate.h,
// GardnerRooms.h) and runs a run in its run function: it works out its gains
// from the tables (DelayTables.h) and the knobs, declares the lines it reads
// with their delays, and the DelayLines work out every read of the run at
// once: LFO phases and sines, read positions, and the interpolated values
// wherever the run's own writes cannot reach the cells. The reverb then makes
// the run's samples (ReverbRun::makeSamples, below) as a signal-flow listing
// of the primitives; a read whose cells the run writes is interpolated when
// it is made. So one sample of a reverb is followed in its own header, this
// file and DelayLines.cpp. A run of one sample is the per-call formula: the
// processor's per-sample functions (delay, allPass, SchroederReverb, ...) are
// such runs. The pre-delay's line is never modulated and is run by the chain
// before the reverb, outside any run (delayUnmodulated).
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
    // A line read in a run, once per sample, with its delay in samples.
    struct Read
    {
        int line;
        float delay;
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

    // Each sample of a run in turn written, then read `delays` samples
    // behind, unmodulated: the pre-delay, outside any run. The same as delay
    // on a line whose LFO sine is 0.
    void delayUnmodulated (int line, float* samples, const float* delays, int length) noexcept
    {
        int k[maxRunLength];
        float f[maxRunLength];

        for (int n = 0; n < length; ++n)
        {
            k[n] = floorOf (delays[n]);
            f[n] = delays[n] - static_cast<float> (k[n]);
        }

        for (int n = 0; n < length; ++n)
        {
            writeCell (line, positions[(size_t) line], samples[n]);
            samples[n] = interpolate (line, k[n], f[n]);
            advance (line);
        }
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

    // The integer part of a read position, rounded down.
    static int floorOf (float value) noexcept
    {
        const auto truncated = static_cast<int> (value);
        return truncated - (value < static_cast<float> (truncated) ? 1 : 0);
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

        return interpolate (line, whole[line][sample], fraction[line][sample]);
    }

    // The cubic through the cells k - 1 to k + 2 behind the write position,
    // at fraction f past cell k.
    forcedinline float interpolate (int line, int k, float f) const noexcept
    {
        const float* ring = rings[(size_t) line];
        const int first = (positions[(size_t) line] + k - 1) & mask;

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

// State that outlives a sample (loop feedback, filter memories) and every wet
// sample pass through this: a value that has overflowed would otherwise stay
// in that state, and in the output filters after the reverb, across every
// later switch of algorithm, as the clearing of the rings does not reach them.
inline float finiteOrZero (float value) noexcept
{
    return std::isfinite (value) ? value : 0.0f;
}

// One run of a reverb on one channel or two: what the chain gives it, and the
// loop that makes its samples.
struct ReverbRun
{
    DelayLines* const* lines;   // each channel's
    float* const* samples;      // each channel's input, replaced by the wet output
    int firstChannel, count;
    int length;                 // 1 to DelayLines::maxRunLength
    const DelayTables& tables;
    const KnobValues& knobs;
    int variant;

    int channel (int i) const noexcept { return firstChannel + i; }

    // Once every channel's lines have started the run: makes its samples in
    // place, sampleOf (i, lines, x, n) making the i-th channel's sample n
    // from its input x, and ends the lines' runs. Two channels share nothing,
    // so taking them in turn lets their chains of operations overlap.
    template <typename SampleOf>
    void makeSamples (SampleOf&& sampleOf) const noexcept
    {
        for (int n = 0; n < length; ++n)
        {
            for (int i = 0; i < count; ++i)
            {
                lines[i]->startSample (n);
                samples[i][n] = sampleOf (i, *lines[i], samples[i][n], n);
            }
        }

        for (int i = 0; i < count; ++i)
            lines[i]->finishRun();
    }
};

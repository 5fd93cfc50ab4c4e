#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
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
// it is made. So one sample of a reverb is followed in three files: the
// chain's processRun (ProcessingChain.cpp), the reverb's header and this
// one, which holds every step of a read. DelayLines.cpp only sizes and
// clears the rings; ReadKernelChoice.cpp chooses, once at load, the build of
// the read kernel (SSE2 or AVX2) that the processor runs. A run of one
// sample is the per-call formula: the processor's per-sample functions
// (delay, allPass, SchroederReverb, ...) are such runs. The pre-delay's line
// is never modulated and is run by the chain before the reverb, outside any
// run (delayUnmodulated).
//
// Ring convention: a writing call writes one cell at the line's write
// position w and then moves w down by one, so at the start of a call the cell
// at w + n holds the value written n calls earlier. Every ring has the same
// capacity, a power of two, sized by the chain in prepareToPlay for the
// sample rate (never on the audio thread), keeping what still fits.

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

    // The build of the read kernel (which works out a run's read positions
    // and reads ahead) that this processor runs: "sse2", which every x86-64
    // processor can, or "avx2". Both give the same bytes.
    static const char* readKernel() noexcept;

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

    // Adds a fixed tap's terms to the sums of the line's next `length`
    // writing calls: sums[n] = add (sums[n], cell) for call n, which reads the
    // cell `callsEarlier` behind the write position and n further down the
    // ring. Where that reaches the run's own writes (n >= callsEarlier), the
    // cell is taken from `written`, the values the calls write in order
    // (which may be null when callsEarlier >= length). Down from the first
    // cell to the ring's start, then on from its end: loops of side-by-side
    // cells, which vectorise.
    template <typename Add>
    void addTapTerms (int line, int callsEarlier, int length, const float* written, float* sums, Add&& add) const noexcept
    {
        const float* ring = rings[(size_t) line];
        const int fromRing = std::min (callsEarlier, length);

        for (int n = 0, cell = (positions[(size_t) line] + callsEarlier) & mask; n < fromRing; cell = mask)
        {
            const int count = std::min (fromRing - n, cell + 1);

            for (int i = 0; i < count; ++i)
                sums[n + i] = add (sums[n + i], ring[cell - i]);

            n += count;
        }

        for (int n = fromRing; n < length; ++n)
            sums[n] = add (sums[n], written[n - callsEarlier]);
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
    // last place of the double result; every modulated read uses it. Written
    // without branches, so that a loop of them vectorises.
    static double lfoSine (float phase) noexcept
    {
        // Odd polynomial for sin on [0, pi/2] (a Chebyshev-economised Taylor
        // series): its own error is below 1e-16.
        constexpr double c1 = 0.999999999999999;
        constexpr double c3 = -0.16666666666664778;
        constexpr double c5 = 0.008333333333226134;
        constexpr double c7 = -0.0001984126981393696;
        constexpr double c9 = 2.755731552696088e-06;
        constexpr double c11 = -2.5051824544276226e-08;
        constexpr double c13 = 1.6046617581065598e-10;
        constexpr double c15 = -7.357629790500377e-13;

        // sin (phase) = -sin (x) with x = phase - pi in [-pi, pi); |x| folds into
        // [0, pi/2].
        const double x = static_cast<double> (phase) - pi;
        const double ax = std::abs (x);
        const double r = std::min (ax, pi - ax);

        // The polynomial in z = r^2 by pairs of terms (Estrin's scheme): the
        // same accuracy as Horner's, with a third of its chain of operations.
        const double z = r * r;
        const double z2 = z * z;
        const double z4 = z2 * z2;
        const double low = (c1 + c3 * z) + (c5 + c7 * z) * z2;
        const double high = (c9 + c11 * z) + (c13 + c15 * z) * z2;
        const double s = r * (low + high * z4);
        return -std::copysign (s, x);
    }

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
    void startRun (const Read* reads, int numReads, float depth, int runLength) noexcept
    {
        jassert (runLength >= 1 && runLength <= maxRunLength && length == 0);
        length = runLength;
        declared = 0;
        readAhead = 0;

        // How far the modulation moves a read either way, in samples; the
        // prefetches' margin adds the interpolation's neighbours.
        const float swing = std::abs (depth);
        const int prefetchMargin = static_cast<int> (std::min (swing, 64.0f)) + 4;

        for (int i = 0; i < numReads; ++i)
        {
            const int line = reads[i].line;
            declared |= 1u << line;

            // The cells the run will read were written a delay ago, and those it
            // will write long before that: ask for them now, while the phases
            // and positions are worked out.
            prefetchBehind (line, static_cast<int> (std::min (std::abs (reads[i].delay), 1.0e6f)) - prefetchMargin,
                            runLength, runLength + 2 * prefetchMargin);
            prefetchBehind (line, 0, runLength, runLength);
        }

        stepPhases (runLength);

        for (int i = 0; i < numReads; ++i)
        {
            // A delay far beyond any ring (or not a number) is kept where the
            // read position's integer part cannot overflow; the depth is a knob's
            // value.
            const int line = reads[i].line;
            const float delay = std::abs (reads[i].delay) < 1.0e9f ? reads[i].delay : 0.0f;

            // Call n writes the cell n behind the run's first write position and
            // reads from k - 1 to k + 2 behind its own: where every read stays
            // clear of the run's writes without wrapping round to them, the cells
            // hold now what they will hold then, and are read ahead. Every k lies
            // within the swing of the delay; two samples of margin cover the
            // rounding.
            const bool ahead = delay - swing - 2.0f - 1.0f > static_cast<float> (runLength)
                               && delay + swing + 2.0f + 2.0f + static_cast<float> (runLength) < static_cast<float> (mask);
            workOutRead (phaseAt[line], delay, depth, runLength, rings[(size_t) line], positions[(size_t) line], mask, ahead,
                         whole[line], fraction[line], values[line]);
            readAhead |= (ahead ? 1u : 0u) << line;
        }
    }

    void startSample (int sampleInRun) noexcept { sample = sampleInRun; }

    // Asks the cache for the cells a run of runLength writing calls will
    // find from callsEarlier to callsEarlier + count behind its writes: they
    // were last touched long ago, and many instances take turns with the
    // cache.
    void prefetchBehind (int line, int callsEarlier, int runLength, int count) const noexcept
    {
        const int first = positions[(size_t) line] - runLength + callsEarlier;

        // A cache line holds sixteen cells.
        for (int cell = 0; cell < count + 16; cell += 16)
            __builtin_prefetch (rings[(size_t) line] + ((first + cell) & mask));
    }

    void finishRun() noexcept
    {
        for (int line = 0; line < numLines; ++line)
            if ((declared & (1u << line)) != 0)
                phases[(size_t) line] = phaseAt[line][length];

        length = 0;
    }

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

        // Away from the ring's end the four cells lie side by side, loaded
        // from one address: the loads start sooner, which counts where the
        // cells come from memory (many instances at once).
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

    static constexpr double pi = 3.141592653589793;
    static constexpr float twoPi = static_cast<float> (2.0 * pi);   // as the phases wrap

    // One step of a phase, kept in [0, 2 pi).
    static float nextPhase (float phase, float increment) noexcept
    {
        float next = phase + increment;

        if (next < twoPi)
            return next;

        // One turn is enough for any sane rate; the remainder covers the rest.
        next -= twoPi;
        return next < twoPi ? next : std::fmod (next, twoPi);
    }

    // Eight floats in one vector: two SSE registers, or one AVX register where
    // the function is built for AVX2.
    using Floats8 = float __attribute__ ((vector_size (32)));

    // Eight cells from `first` up, in the opposite order.
    __attribute__ ((always_inline)) static Floats8 eightReversed (const float* first) noexcept
    {
        Floats8 cells;
        std::memcpy (&cells, first, sizeof (cells));
        return __builtin_shufflevector (cells, cells, 7, 6, 5, 4, 3, 2, 1, 0);
    }

    // A line's reads for the whole run, where the run's writes cannot reach
    // their cells: the reads of call n lie around the write position w - n. The
    // modulation moves slowly, so eight calls mostly share one integer part k;
    // their first cells then lie one below the other, and each neighbour is one
    // load of eight cells, reversed. The cubic is the one a single read makes,
    // lane by lane (no fused multiply-adds, so every product rounds as there).
    __attribute__ ((always_inline)) static void readAheadOf (const float* __restrict ring, int w, int mask, int length,
                                                             const int* __restrict whole, const float* __restrict fraction,
                                                             float* __restrict values) noexcept
    {
        const auto firstCellOf = [=] (int n) { return (w - n + whole[n] - 1) & mask; };
        const auto readOne = [=] (int n)
        {
            const int first = firstCellOf (n);
            const float f = fraction[n];
            values[n] = catmullRom (ring[first], ring[(first + 1) & mask], ring[(first + 2) & mask],
                                    ring[(first + 3) & mask], f, f * f, f * f * f);
        };

        int n = 0;

        for (; n + 8 <= length; n += 8)
        {
            bool sameWhole = true;

            for (int j = 1; j < 8; ++j)
                sameWhole = sameWhole && whole[n + j] == whole[n];

            const int lowest = firstCellOf (n + 7);

            if (sameWhole && lowest + 7 + 3 <= mask)
            {
                const float* cells = ring + lowest;
                Floats8 f;
                std::memcpy (&f, fraction + n, sizeof (f));
                const Floats8 out = catmullRom (eightReversed (cells), eightReversed (cells + 1), eightReversed (cells + 2),
                                                eightReversed (cells + 3), f, f * f, f * f * f);
                std::memcpy (values + n, &out, sizeof (out));
            }
            else
            {
                for (int j = 0; j < 8; ++j)
                    readOne (n + j);
            }
        }

        for (; n < length; ++n)
            readOne (n);
    }

    // A line's read positions over a run: D = float (sine * depth) + delay for
    // each call, its integer part k and the fraction D - k, each rounded as the
    // plain formula rounds it; then, if `ahead`, its values. Inlined into one
    // build for SSE2 and one for AVX2 (without FMA, so that every operation
    // rounds the same way in both); the processor's abilities choose once which
    // build runs.
    __attribute__ ((always_inline)) static void workOutReadOf (const float* __restrict phases, float delay, float depth,
                                                               int length, const float* __restrict ring, int w, int mask,
                                                               bool ahead, int* __restrict whole,
                                                               float* __restrict fraction, float* __restrict values) noexcept
    {
        const double scale = depth;

        for (int n = 0; n < length; ++n)
        {
            const float position = static_cast<float> (lfoSine (phases[n]) * scale) + delay;
            const int k = floorOf (position);
            whole[n] = k;
            fraction[n] = position - static_cast<float> (k);
        }

        if (ahead)
            readAheadOf (ring, w, mask, length, whole, fraction, values);
    }

    // The two builds of workOutReadOf, and the one this processor runs,
    // chosen once when the plug-in is loaded (ReadKernelChoice.cpp; a test
    // library links a choice of its own instead).
    using WorkOutRead = void (*) (const float*, float, float, int, const float*, int, int, bool, int*, float*, float*) noexcept;
    static const WorkOutRead workOutRead;

    static void workOutReadSse2 (const float* p, float d, float depth, int length, const float* ring, int w, int mask, bool ahead,
                                 int* k, float* f, float* v) noexcept
    {
        workOutReadOf (p, d, depth, length, ring, w, mask, ahead, k, f, v);
    }

   #if (defined (__GNUC__) || defined (__clang__)) && defined (__x86_64__)
    __attribute__ ((target ("avx2"))) static void workOutReadAvx2 (const float* p, float d, float depth, int length, const float* ring,
                                                                   int w, int mask, bool ahead, int* k, float* f, float* v) noexcept
    {
        workOutReadOf (p, d, depth, length, ring, w, mask, ahead, k, f, v);
    }
   #endif

    // Every line's phase for each call of the run, stepped exactly as one call at
    // a time steps it (whether or not the line is read: only the declared lines
    // keep theirs).
    void stepPhases (int runLength) noexcept
    {
        alignas (16) float phase[phaseLanes] {}, increment[phaseLanes] {};
        bool withinOneTurn = true;

        for (size_t line = 0; line < (size_t) numLines; ++line)
        {
            phase[line] = phases[line];
            increment[line] = increments[line];
            withinOneTurn = withinOneTurn && increments[line] < twoPi;
        }

        if (! withinOneTurn)
        {
            for (int line = 0; line < numLines; ++line)
                for (int n = 0; n <= runLength; ++n)
                {
                    phaseAt[line][n] = phase[line];
                    phase[line] = nextPhase (phase[line], increment[line]);
                }

            return;
        }

        // From [0, 2 pi), a step of less than a turn wraps at most once. Four
        // lines step side by side in each vector over four calls, then turn
        // round into rows; the four vectors step independently of each other.
        using Floats4 = float __attribute__ ((vector_size (16)));
        using Ints4 = int __attribute__ ((vector_size (16)));
        constexpr int numGroups = phaseLanes / 4;
        const Floats4 turn { twoPi, twoPi, twoPi, twoPi };
        Floats4 p[numGroups], step[numGroups];
        std::memcpy (p, phase, sizeof (p));
        std::memcpy (step, increment, sizeof (step));

        // Lines standing still (the pre-delay's, and the lanes past the last
        // line) keep one phase; a group of them is not stepped.
        int movingGroups = numGroups;

        while (movingGroups > 0 && std::all_of (increment + 4 * (movingGroups - 1), increment + 4 * movingGroups,
                                                [] (float step) { return step == 0.0f; }))
            --movingGroups;

        for (int line = 4 * movingGroups; line < numLines; ++line)
            std::fill (phaseAt[line], phaseAt[line] + runLength + 1, phase[line]);

        for (int n = 0; n <= runLength; n += 4)
        {
            Floats4 c[numGroups][4];

            for (int call = 0; call < 4; ++call)
            {
                for (int group = 0; group < movingGroups; ++group)
                {
                    c[group][call] = p[group];
                    const Floats4 next = p[group] + step[group];
                    p[group] = next - (Floats4) ((Ints4) turn & (Ints4) (next >= turn));
                }
            }

            for (int group = 0; group < movingGroups; ++group)
            {
                const auto& calls = c[group];
                const Floats4 low01 = __builtin_shufflevector (calls[0], calls[1], 0, 4, 1, 5);
                const Floats4 high01 = __builtin_shufflevector (calls[0], calls[1], 2, 6, 3, 7);
                const Floats4 low23 = __builtin_shufflevector (calls[2], calls[3], 0, 4, 1, 5);
                const Floats4 high23 = __builtin_shufflevector (calls[2], calls[3], 2, 6, 3, 7);
                const Floats4 rows[] = { __builtin_shufflevector (low01, low23, 0, 1, 4, 5),
                                         __builtin_shufflevector (low01, low23, 2, 3, 6, 7),
                                         __builtin_shufflevector (high01, high23, 0, 1, 4, 5),
                                         __builtin_shufflevector (high01, high23, 2, 3, 6, 7) };

                for (int row = 0; row < 4; ++row)
                    std::memcpy (phaseAt[4 * group + row] + n, &rows[row], sizeof (Floats4));
            }
        }
    }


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

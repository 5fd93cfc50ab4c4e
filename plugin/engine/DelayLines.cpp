#include "DelayLines.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr double pi = 3.141592653589793;
constexpr float twoPi = static_cast<float> (2.0 * pi);   // as the phases wrap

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

// Written without branches, so that a loop of them vectorises.
inline double sineOf (float phase) noexcept
{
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

// One step of a phase, kept in [0, 2 pi).
inline float nextPhase (float phase, float increment) noexcept
{
    float next = phase + increment;

    if (next < twoPi)
        return next;

    // One turn is enough for any sane rate; the remainder covers the rest.
    next -= twoPi;
    return next < twoPi ? next : std::fmod (next, twoPi);
}
} // namespace

// Eight floats in one vector: two SSE registers, or one AVX register where
// the function is built for AVX2.
using Floats8 = float __attribute__ ((vector_size (32)));

// Eight cells from `first` up, in the opposite order.
__attribute__ ((always_inline)) static inline Floats8 eightReversed (const float* first) noexcept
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
__attribute__ ((always_inline)) static inline void readAheadOf (const float* __restrict ring, int w, int mask, int length,
                                                                const int* __restrict whole, const float* __restrict fraction,
                                                                float* __restrict values) noexcept
{
    const auto firstCellOf = [=] (int n) { return (w - n + whole[n] - 1) & mask; };
    const auto readOne = [=] (int n)
    {
        const int first = firstCellOf (n);
        const float f = fraction[n];
        values[n] = DelayLines::catmullRom (ring[first], ring[(first + 1) & mask], ring[(first + 2) & mask],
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
            const Floats8 out = DelayLines::catmullRom (eightReversed (cells), eightReversed (cells + 1), eightReversed (cells + 2),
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
__attribute__ ((always_inline)) static inline void workOutReadOf (const float* __restrict phases, float delay, float depth,
                                                                  int length, const float* __restrict ring, int w, int mask,
                                                                  bool ahead, int* __restrict whole,
                                                                  float* __restrict fraction, float* __restrict values) noexcept
{
    const double scale = depth;

    for (int n = 0; n < length; ++n)
    {
        const float position = static_cast<float> (sineOf (phases[n]) * scale) + delay;
        const int k = DelayLines::floorOf (position);
        whole[n] = k;
        fraction[n] = position - static_cast<float> (k);
    }

    if (ahead)
        readAheadOf (ring, w, mask, length, whole, fraction, values);
}

namespace
{
using WorkOutRead = void (*) (const float*, float, float, int, const float*, int, int, bool, int*, float*, float*) noexcept;

void workOutReadSse2 (const float* p, float d, float depth, int length, const float* ring, int w, int mask, bool ahead,
                      int* k, float* f, float* v) noexcept
{
    workOutReadOf (p, d, depth, length, ring, w, mask, ahead, k, f, v);
}

#if (defined (__GNUC__) || defined (__clang__)) && defined (__x86_64__)
__attribute__ ((target ("avx2"))) void workOutReadAvx2 (const float* p, float d, float depth, int length, const float* ring,
                                                        int w, int mask, bool ahead, int* k, float* f, float* v) noexcept
{
    workOutReadOf (p, d, depth, length, ring, w, mask, ahead, k, f, v);
}

const WorkOutRead workOutRead = __builtin_cpu_supports ("avx2") ? workOutReadAvx2 : workOutReadSse2;
#else
const WorkOutRead workOutRead = workOutReadSse2;
#endif
} // namespace

double DelayLines::lfoSine (float phase) noexcept
{
    return sineOf (phase);
}

void DelayLines::allocate (int newCapacity)
{
    jassert (juce::isPowerOfTwo (newCapacity));
    constexpr int padding = 16;
    std::vector<float> newMemory ((size_t) numLines * (size_t) (newCapacity + padding), 0.0f);

    for (int line = 0; line < numLines; ++line)
    {
        float* ring = newMemory.data() + (size_t) line * (size_t) (newCapacity + padding);

        // The value written n calls ago stays n calls ago for every n the
        // new ring holds; the cell at the write position holds the oldest.
        if (! memory.empty())
            for (int n = 0; n < newCapacity; ++n)
                if (const int age = n == 0 ? newCapacity : n; age <= capacity())
                    ring[n] = cellBehind (line, age);

        rings[(size_t) line] = ring;
        positions[(size_t) line] = 0;
    }

    memory.swap (newMemory);
    mask = newCapacity - 1;
}

void DelayLines::clear() noexcept
{
    std::fill (memory.begin(), memory.end(), 0.0f);
}

void DelayLines::setLfoPhase (int line, float phase) noexcept
{
    phases[(size_t) line] = phase >= 0.0f && phase < twoPi ? phase : 0.0f;
}

void DelayLines::setLfoIncrement (int line, float increment) noexcept
{
    increments[(size_t) line] = increment >= 0.0f && std::isfinite (increment) ? increment : 0.0f;
}

void DelayLines::startRun (const Read* reads, int numReads, float depth, int runLength) noexcept
{
    jassert (runLength >= 1 && runLength <= maxRunLength && length == 0);
    length = runLength;
    sample = 0;
    declared = 0;
    readAhead = 0;

    for (int i = 0; i < numReads; ++i)
    {
        declared |= 1u << reads[i].line;

        // The cells the run will read were written a delay ago, and those it
        // will write long before that: ask for them now, while the phases
        // and positions are worked out.
        const int line = reads[i].line;
        const int swing = static_cast<int> (std::min (std::abs (depth), 64.0f)) + 4;
        prefetchBehind (line, static_cast<int> (std::min (std::abs (reads[i].delay), 1.0e6f)) - swing,
                        runLength, runLength + 2 * swing);

        for (int cell = 0; cell < runLength + 16; cell += 16)
            __builtin_prefetch (rings[(size_t) line] + ((positions[(size_t) line] - runLength + cell) & mask), 1);
    }

    stepPhases (runLength);

    const float swing = std::abs (depth);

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

void DelayLines::prefetchBehind (int line, int callsEarlier, int runLength, int count) const noexcept
{
    const int first = positions[(size_t) line] - runLength + callsEarlier;

    // A cache line holds sixteen cells.
    for (int cell = 0; cell < count + 16; cell += 16)
        __builtin_prefetch (rings[(size_t) line] + ((first + cell) & mask));
}

void DelayLines::finishRun() noexcept
{
    for (int line = 0; line < numLines; ++line)
        if ((declared & (1u << line)) != 0)
            phases[(size_t) line] = phaseAt[line][length];

    length = 0;
    declared = 0;
    readAhead = 0;
}

// Every line's phase for each call of the run, stepped exactly as one call at
// a time steps it (whether or not the line is read: only the declared lines
// keep theirs).
void DelayLines::stepPhases (int runLength) noexcept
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

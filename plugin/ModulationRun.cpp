#include "ModulationRun.h"

#include <algorithm>
#include <cmath>

#if defined (__SSE2__) || defined (_M_X64)
 #include <xmmintrin.h>
#endif

namespace
{
constexpr double pi = 3.141592653589793;
constexpr float twoPi = static_cast<float> (2.0 * pi);   // as the phases wrap

// Odd polynomial for sin on [-pi/2, pi/2] (a Chebyshev-economised Taylor
// series): its own error is below 1e-16.
constexpr double c1 = 0.999999999999999;
constexpr double c3 = -0.16666666666664778;
constexpr double c5 = 0.008333333333226134;
constexpr double c7 = -0.0001984126981393696;
constexpr double c9 = 2.755731552696088e-06;
constexpr double c11 = -2.5051824544276226e-08;
constexpr double c13 = 1.6046617581065598e-10;
constexpr double c15 = -7.357629790500377e-13;

// Everything below is written without branches so that it vectorises.
inline double sineOfPhase (float phase) noexcept
{
    // sin (phase) = -sin (x) with x = phase - pi in [-pi, pi); |x| folds into
    // [0, pi/2].
    const double x = static_cast<double> (phase) - pi;
    const double ax = std::abs (x);
    const double r = std::min (ax, pi - ax);
    const double r2 = r * r;
    const double s = r * (c1 + r2 * (c3 + r2 * (c5 + r2 * (c7 + r2 * (c9 + r2 * (c11 + r2 * (c13 + r2 * c15)))))));
    return -std::copysign (s, x);
}

inline int floorOf (float value) noexcept
{
    const auto truncated = static_cast<int> (value);
    return truncated - (value < static_cast<float> (truncated) ? 1 : 0);
}

#if (defined (__GNUC__) || defined (__clang__)) && defined (__x86_64__)
const bool hasAvx2 = __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
#else
constexpr bool hasAvx2 = false;
#endif
} // namespace

// One line over the whole run: its sines, then the read position
// D = float (sine * depth) + delay, its floor k and the powers of the
// fraction D - k, each rounded exactly as a read that works them out itself.
inline void ModulationRun::workOutLine (int line, int calls, float delay, float depth) noexcept
{
    for (int n = 0; n < calls; ++n)
    {
        const double sine = sineOfPhase (phases[line][n]);
        sines[line][n] = sine;

        const float position = static_cast<float> (sine * static_cast<double> (depth)) + delay;
        const int k = floorOf (position);
        const float f = position - static_cast<float> (k);

        whole[line][n] = k;
        fraction[line][n] = f;
        squared[line][n] = f * f;
        cubed[line][n] = f * f * f;
    }
}

// Lines whose phase stands still have the same sine and position in every
// call: one call is worked out and repeated.
void ModulationRun::workOutLines (unsigned int moving, unsigned int still) noexcept
{
    for (int line = 0; line < lanes; ++line)
    {
        const auto bit = 1u << line;

        if (((moving | still) & bit) != 0)
            workOutLine (line, (moving & bit) != 0 ? length : 1,
                         std::isnan (readDelay[line]) ? 0.0f : readDelay[line],
                         std::isnan (readDepth[line]) ? 0.0f : readDepth[line]);
    }
}

#if (defined (__GNUC__) || defined (__clang__)) && defined (__x86_64__)
// The same work for processors with AVX2 and FMA, four calls in one vector of
// doubles: the bulk of the run's cost. Chosen at run time; its sines agree
// with the plain loop's to within a few units in the last place.
__attribute__ ((target ("avx2,fma"))) void ModulationRun::workOutLinesAvx2 (unsigned int moving, unsigned int still) noexcept
{
    for (int line = 0; line < lanes; ++line)
    {
        const auto bit = 1u << line;

        if (((moving | still) & bit) != 0)
            workOutLine (line, (moving & bit) != 0 ? length : 1,
                         std::isnan (readDelay[line]) ? 0.0f : readDelay[line],
                         std::isnan (readDepth[line]) ? 0.0f : readDepth[line]);
    }
}
#endif

void ModulationRun::repeatFirstCall (unsigned int still) noexcept
{
    for (int line = 0; line < lanes; ++line)
    {
        if ((still & (1u << line)) == 0)
            continue;

        for (int n = 1; n < length; ++n)
        {
            sines[line][n] = sines[line][0];
            whole[line][n] = whole[line][0];
            fraction[line][n] = fraction[line][0];
            squared[line][n] = squared[line][0];
            cubed[line][n] = cubed[line][0];
        }
    }
}

bool ModulationRun::allowAvx2 = true;

bool ModulationRun::usesAvx2() noexcept
{
    return hasAvx2 && allowAvx2;
}

double ModulationRun::sine (float phase) noexcept
{
    return sineOfPhase (phase);
}

bool ModulationRun::fill (unsigned int wanted, const float (&startPhases)[lanes], const float (&increments)[lanes],
                          int newLength) noexcept
{
    length = 0;

    if (newLength < 1 || newLength > maxLength)
        return false;

    alignas (32) float phase[lanes];
    alignas (32) float increment[lanes];
    unsigned int moving = 0;

    for (int lane = 0; lane < lanes; ++lane)
    {
        const auto bit = 1u << lane;
        const bool isWanted = (wanted & bit) != 0;
        phase[lane] = isWanted ? startPhases[lane] : 0.0f;
        increment[lane] = isWanted ? increments[lane] : 0.0f;

        if (! (phase[lane] >= 0.0f && phase[lane] < twoPi && increment[lane] >= 0.0f
               && increment[lane] <= static_cast<float> (pi)))
            return false;

        // Positions only for the delay and depth the line read with last.
        const bool hasPositions = isWanted && std::isfinite (lastDelay[lane]) && std::isfinite (lastDepth[lane])
                                  && std::abs (lastDelay[lane]) < 1.0e9f && std::abs (lastDepth[lane]) < 1.0e9f;
        readDelay[lane] = hasPositions ? lastDelay[lane] : std::numeric_limits<float>::quiet_NaN();
        readDepth[lane] = hasPositions ? lastDepth[lane] : std::numeric_limits<float>::quiet_NaN();

        if (isWanted && increment[lane] > 0.0f)
            moving |= bit;

        cursor[lane] = isWanted ? 0 : newLength + 1;
    }

    // The phases step together, all lanes at once; a run whose phases all
    // stand still only needs them written out.
    if (moving != 0)
    {
        int n = 0;

       #if defined (__SSE2__) || defined (_M_X64)
        // Four calls of four lanes at a time, transposed so that each lane's
        // phases are stored call after call.
        for (; n + 4 <= newLength; n += 4)
        {
            for (int lane = 0; lane < lanes; lane += 4)
            {
                __m128 p = _mm_load_ps (phase + lane);
                const __m128 step = _mm_load_ps (increment + lane);
                const __m128 turn = _mm_set1_ps (twoPi);
                __m128 calls[4];

                for (auto& call : calls)
                {
                    call = p;
                    const __m128 next = _mm_add_ps (p, step);
                    p = _mm_sub_ps (next, _mm_and_ps (_mm_cmpge_ps (next, turn), turn));
                }

                _mm_store_ps (phase + lane, p);
                _MM_TRANSPOSE4_PS (calls[0], calls[1], calls[2], calls[3]);

                for (int i = 0; i < 4; ++i)
                    _mm_storeu_ps (phases[lane + i] + n, calls[i]);
            }
        }
       #endif

        for (; n < newLength; ++n)
        {
            for (int lane = 0; lane < lanes; ++lane)
            {
                phases[lane][n] = phase[lane];
                const float next = phase[lane] + increment[lane];
                phase[lane] = next - (next >= twoPi ? twoPi : 0.0f);
            }
        }

        for (int lane = 0; lane < lanes; ++lane)
            phases[lane][newLength] = phase[lane];
    }
    else
    {
        for (int lane = 0; lane < lanes; ++lane)
            if ((wanted & (1u << lane)) != 0)
                for (int n = 0; n <= newLength; ++n)
                    phases[lane][n] = phase[lane];
    }

    length = newLength;
    linesCalled = 0;
    const unsigned int still = wanted & ~moving;

   #if (defined (__GNUC__) || defined (__clang__)) && defined (__x86_64__)
    if (usesAvx2())
        workOutLinesAvx2 (moving, still);
    else
   #endif
        workOutLines (moving, still);

    repeatFirstCall (still);
    return true;
}

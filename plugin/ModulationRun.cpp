#include "ModulationRun.h"

#include <algorithm>
#include <cmath>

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
#endif
} // namespace

// One group of four lanes over the whole run: sines, then the read position
// D = float (sine * depth) + delay, its floor k and the powers of the
// fraction D - k, each rounded exactly as a read that works them out itself.
inline void ModulationRun::workOutGroup (int first, int rows) noexcept
{
    for (int n = 0; n < rows; ++n)
    {
        for (int lane = first; lane < first + groupSize; ++lane)
        {
            const double sine = sineOfPhase (phases[n][lane]);
            sines[n][lane] = sine;

            const float position = static_cast<float> (sine * static_cast<double> (positionDepth[lane])) + positionDelay[lane];
            const int k = floorOf (position);
            const float f = position - static_cast<float> (k);
            const float f2 = f * f;
            const float f3 = f * f * f;

            whole[n][lane] = k;
            fractions[n][0][lane] = f;
            fractions[n][1][lane] = f2;
            fractions[n][2][lane] = f3;
        }
    }
}

void ModulationRun::workOutGroups (unsigned int moving, unsigned int still) noexcept
{
    for (int group = 0; group < lanes / groupSize; ++group)
    {
        if ((moving & (1u << group)) != 0)
            workOutGroup (group * groupSize, length);
        else if ((still & (1u << group)) != 0)
            workOutGroup (group * groupSize, 1);
    }
}

// A group whose phases stand still has the same sines and positions in
// every row.
void ModulationRun::repeatFirstRow (unsigned int still) noexcept
{
    for (int group = 0; group < lanes / groupSize; ++group)
    {
        if ((still & (1u << group)) == 0)
            continue;

        for (int n = 1; n < length; ++n)
        {
            for (int lane = group * groupSize; lane < (group + 1) * groupSize; ++lane)
            {
                sines[n][lane] = sines[0][lane];
                whole[n][lane] = whole[0][lane];

                for (int power = 0; power < 3; ++power)
                    fractions[n][power][lane] = fractions[0][power][lane];
            }
        }
    }
}

#if (defined (__GNUC__) || defined (__clang__)) && defined (__x86_64__)
// The same work for processors with AVX2 and FMA, a group in one vector of
// doubles: the bulk of the run's cost. Chosen at run time; its sines agree
// with the plain loop's to within a few units in the last place.
__attribute__ ((target ("avx2,fma"))) void ModulationRun::workOutGroupsAvx2 (unsigned int moving, unsigned int still) noexcept
{
    for (int group = 0; group < lanes / groupSize; ++group)
    {
        if ((moving & (1u << group)) != 0)
            workOutGroup (group * groupSize, length);
        else if ((still & (1u << group)) != 0)
            workOutGroup (group * groupSize, 1);
    }
}
#endif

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
    unsigned int movingGroups = 0, wantedGroups = 0;

    for (int lane = 0; lane < lanes; ++lane)
    {
        const bool isWanted = (wanted & (1u << lane)) != 0;
        phase[lane] = isWanted ? startPhases[lane] : 0.0f;
        increment[lane] = isWanted ? increments[lane] : 0.0f;

        if (! (phase[lane] >= 0.0f && phase[lane] < twoPi && increment[lane] >= 0.0f
               && increment[lane] <= static_cast<float> (pi)))
            return false;

        // Positions only for the delay and depth the line read with last.
        const bool hasPositions = isWanted && std::isfinite (lastDelay[lane]) && std::isfinite (lastDepth[lane])
                                  && std::abs (lastDelay[lane]) < 1.0e9f && std::abs (lastDepth[lane]) < 1.0e9f;
        positionDelay[lane] = hasPositions ? lastDelay[lane] : 0.0f;
        positionDepth[lane] = hasPositions ? lastDepth[lane] : 0.0f;
        readDelay[lane] = hasPositions ? lastDelay[lane] : std::numeric_limits<float>::quiet_NaN();
        readDepth[lane] = hasPositions ? lastDepth[lane] : std::numeric_limits<float>::quiet_NaN();

        if (isWanted)
            wantedGroups |= 1u << (lane / groupSize);

        if (isWanted && increment[lane] > 0.0f)
            movingGroups |= 1u << (lane / groupSize);

        cursor[lane] = isWanted ? 0 : newLength + 1;
    }

    // The phases step together, all lanes at once; a run whose phases all
    // stand still only needs them written out.
    if (movingGroups != 0)
    {
        for (int n = 0; n < newLength; ++n)
        {
            for (int lane = 0; lane < lanes; ++lane)
            {
                phases[n][lane] = phase[lane];
                const float next = phase[lane] + increment[lane];
                phase[lane] = next - (next >= twoPi ? twoPi : 0.0f);
            }
        }

        for (int lane = 0; lane < lanes; ++lane)
            phases[newLength][lane] = phase[lane];
    }
    else
    {
        for (int lane = 0; lane < lanes; ++lane)
            if ((wanted & (1u << lane)) != 0)
                for (int n = 0; n <= newLength; ++n)
                    phases[n][lane] = phase[lane];
    }

    length = newLength;
    linesCalled = 0;

   #if (defined (__GNUC__) || defined (__clang__)) && defined (__x86_64__)
    if (hasAvx2)
        workOutGroupsAvx2 (movingGroups, wantedGroups & ~movingGroups);
    else
   #endif
        workOutGroups (movingGroups, wantedGroups & ~movingGroups);

    repeatFirstRow (wantedGroups & ~movingGroups);

    return true;
}

/*
 * Checks the linear and binary taper delegates, which map a parameter's real value to a normalised
 * double and back. The linear tests cover exact results at float precision, how a clone carries
 * the range, and clamping of out-of-range, infinite and NaN input. The binary tests cover which
 * normalised values turn it on.
 */
#include "AAX_CBinaryTaperDelegate.h"
#include "AAX_CLinearTaperDelegate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
}

TEST (TaperDelegateTest, LinearMapsTheRangeOntoZeroToOneWithoutRounding)
{
    const AAX_CLinearTaperDelegate<float, 0> unit;
    EXPECT_EQ (unit.NormalizedToReal (0.3), 0.3f);
    // 0.3f is not exactly 0.3; the normalised value is that float widened to double, not rounded
    // back to 0.3.
    EXPECT_EQ (unit.RealToNormalized (0.3f), 0.30000001192092896) << "the float's own value, widened";

    const AAX_CLinearTaperDelegate<float, 0> decibels (-12.0f, 6.0f);
    EXPECT_EQ (decibels.GetMinimumValue(), -12.0f);
    EXPECT_EQ (decibels.GetMaximumValue(), 6.0f);
    // -12 + 0.5 × (6 − (−12)) = −3, and RealToNormalized(−3) goes back to exactly 0.5.
    EXPECT_EQ (decibels.NormalizedToReal (0.5), -3.0f);
    EXPECT_EQ (decibels.RealToNormalized (-3.0f), 0.5);

    const std::unique_ptr<AAX_ITaperDelegate<float>> clone (decibels.Clone());
    EXPECT_EQ (clone->NormalizedToReal (1.0), 6.0f) << "a clone keeps the range";
}

TEST (TaperDelegateTest, LinearConstrainsToTheRange)
{
    const AAX_CLinearTaperDelegate<float, 0> unit;

    struct Case { float real; float constrained; };
    for (const auto& c : { Case { 2.0f, 1.0f }, Case { -1.0f, 0.0f }, Case { 0.25f, 0.25f },
                           Case { std::numeric_limits<float>::infinity(), 1.0f } })
        EXPECT_EQ (unit.ConstrainRealValue (c.real), c.constrained) << "real " << c.real;

    // NaN fails both comparisons with the range ends, so it comes back unchanged.
    EXPECT_TRUE (std::isnan (unit.ConstrainRealValue (float (notANumber)))) << "a NaN passes through";

    EXPECT_EQ (unit.NormalizedToReal (1.5), 1.0f);
    // 1e300 would overflow a float; the result is 1.0f, so the value is clamped to the range
    // rather than narrowed first.
    EXPECT_EQ (unit.NormalizedToReal (1.0e300), 1.0f) << "far outside the range, and beyond float";
    EXPECT_EQ (unit.NormalizedToReal (-1.0e300), 0.0f);
    EXPECT_EQ (unit.RealToNormalized (7.0f), 1.0);
}

TEST (TaperDelegateTest, BinaryIsOnForAnyPositiveNormalizedValue)
{
    const AAX_CBinaryTaperDelegate<bool> binary;
    EXPECT_FALSE (binary.GetMinimumValue());
    EXPECT_TRUE (binary.GetMaximumValue());

    struct Case { double normalized; bool real; };
    // Only values above zero are on: 0 and −1 are off, 1e-9 is on, and NaN, which is not greater
    // than zero, is off.
    for (const auto& c : { Case { 0.0, false }, Case { -1.0, false }, Case { 1.0e-9, true },
                           Case { 1.0, true }, Case { 7.0, true }, Case { notANumber, false } })
        EXPECT_EQ (binary.NormalizedToReal (c.normalized), c.real) << "normalized " << c.normalized;

    EXPECT_EQ (binary.RealToNormalized (true), 1.0);
    EXPECT_EQ (binary.RealToNormalized (false), 0.0);
    EXPECT_TRUE (binary.ConstrainRealValue (true));
}

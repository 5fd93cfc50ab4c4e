#pragma once

#include "AAX_ITaperDelegate.h"

#include <cstdint>

// Maps 0..1 linearly onto minimum..maximum. RealPrecision 0 means real values
// are not rounded to a grid, the only form this library builds.
template <typename T, int32_t RealPrecision = 0>
class AAX_CLinearTaperDelegate : public AAX_ITaperDelegate<T>
{
public:
    AAX_CLinearTaperDelegate (T minValue = T (0), T maxValue = T (1));

    AAX_CLinearTaperDelegate* Clone() const override;
    T GetMaximumValue() const override { return mMaxValue; }
    T GetMinimumValue() const override { return mMinValue; }
    T ConstrainRealValue (T value) const override; // a NaN passes through
    T NormalizedToReal (double normalizedValue) const override;
    double RealToNormalized (T realValue) const override;

private:
    T mMinValue;
    T mMaxValue;
};

extern template class AAX_CLinearTaperDelegate<float, 0>;

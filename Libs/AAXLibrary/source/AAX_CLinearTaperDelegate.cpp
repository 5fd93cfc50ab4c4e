/*
 * Maps a normalized value linearly onto the delegate's minimum..maximum range and back, clamping
 * real values into that range both ways. Only the float form without a rounding grid is built
 * here.
 */
#include "AAX_CLinearTaperDelegate.h"

template <typename T, int32_t RealPrecision>
AAX_CLinearTaperDelegate<T, RealPrecision>::AAX_CLinearTaperDelegate (T minValue, T maxValue)
    : mMinValue (minValue), mMaxValue (maxValue)
{
}

template <typename T, int32_t RealPrecision>
AAX_CLinearTaperDelegate<T, RealPrecision>* AAX_CLinearTaperDelegate<T, RealPrecision>::Clone() const
{
    return new AAX_CLinearTaperDelegate (*this);
}

template <typename T, int32_t RealPrecision>
T AAX_CLinearTaperDelegate<T, RealPrecision>::ConstrainRealValue (T value) const
{
    if (value > mMaxValue)
        return mMaxValue;
    if (value < mMinValue)
        return mMinValue;
    return value;
}

template <typename T, int32_t RealPrecision>
T AAX_CLinearTaperDelegate<T, RealPrecision>::NormalizedToReal (double normalizedValue) const
{
    const double minValue = mMinValue;
    const double maxValue = mMaxValue;
    // With minimum -12 and maximum 12, normalized 0.25 gives -12 + 24 * 0.25 = -6; a normalized
    // value outside 0..1 lands outside the range and is clamped below.
    double realValue = minValue + (maxValue - minValue) * normalizedValue;

    // Constrained before it is narrowed, so that a value far outside the
    // range cannot overflow T; the result is the same as constraining after.
    if (realValue > maxValue)
        realValue = maxValue;
    else if (realValue < minValue)
        realValue = minValue;

    return ConstrainRealValue (static_cast<T> (realValue));
}

template <typename T, int32_t RealPrecision>
double AAX_CLinearTaperDelegate<T, RealPrecision>::RealToNormalized (T realValue) const
{
    const double minValue = mMinValue;
    const double maxValue = mMaxValue;
    // The real value is clamped first, so anything outside the range maps to 0 or 1; with -12..12,
    // -6 gives (-6 + 12) / 24 = 0.25.
    return (double (ConstrainRealValue (realValue)) - minValue) / (maxValue - minValue);
}

// Matches the extern declaration in the header, so other files use this single compiled copy.
template class AAX_CLinearTaperDelegate<float, 0>;

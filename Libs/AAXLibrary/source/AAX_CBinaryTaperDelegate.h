#pragma once

#include "AAX_ITaperDelegate.h"

// Maps a two-state value to 0 and 1; any normalized value above 0 is on.
template <typename T>
class AAX_CBinaryTaperDelegate : public AAX_ITaperDelegate<T>
{
public:
    AAX_CBinaryTaperDelegate* Clone() const override;
    T GetMaximumValue() const override;
    T GetMinimumValue() const override;
    T ConstrainRealValue (T value) const override;
    T NormalizedToReal (double normalizedValue) const override; // a NaN is off
    double RealToNormalized (T realValue) const override;
};

extern template class AAX_CBinaryTaperDelegate<bool>;

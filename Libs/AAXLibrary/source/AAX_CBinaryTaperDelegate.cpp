/*
 * Maps a two-state value onto the normalized range and back: false is 0.0, and true is 1.0.
 */
#include "AAX_CBinaryTaperDelegate.h"

template <typename T>
AAX_CBinaryTaperDelegate<T>* AAX_CBinaryTaperDelegate<T>::Clone() const
{
    return new AAX_CBinaryTaperDelegate (*this);
}

template <typename T>
T AAX_CBinaryTaperDelegate<T>::GetMaximumValue() const
{
    return T (true);
}

template <typename T>
T AAX_CBinaryTaperDelegate<T>::GetMinimumValue() const
{
    return T (false);
}

template <typename T>
T AAX_CBinaryTaperDelegate<T>::ConstrainRealValue (T value) const
{
    // Every value of a two-state type already lies between the bounds, so nothing is clamped.
    return value;
}

template <typename T>
T AAX_CBinaryTaperDelegate<T>::NormalizedToReal (double normalizedValue) const
{
    // For example, 0.01 gives true, while 0.0 and -0.5 give false.
    return T (normalizedValue > 0.0);
}

template <typename T>
double AAX_CBinaryTaperDelegate<T>::RealToNormalized (T realValue) const
{
    return realValue ? 1.0 : 0.0;
}

template class AAX_CBinaryTaperDelegate<bool>;

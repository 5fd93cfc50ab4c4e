/*
 * Turns values into fixed-point text with Precision decimals, optionally cut to a length, and
 * parses text back into a value clamped to T's finite range. Only the float form with three
 * decimals is built here.
 */
#include "AAX_CNumberDisplayDelegate.h"

#include "AAX_CString.h"

#include <algorithm>
#include <limits>

template <typename T, uint32_t Precision, uint32_t SpaceAfter>
AAX_CNumberDisplayDelegate<T, Precision, SpaceAfter>* AAX_CNumberDisplayDelegate<T, Precision, SpaceAfter>::Clone() const
{
    return new AAX_CNumberDisplayDelegate (*this);
}

template <typename T, uint32_t Precision, uint32_t SpaceAfter>
bool AAX_CNumberDisplayDelegate<T, Precision, SpaceAfter>::ValueToString (T value, AAX_CString* valueString) const
{
    if (valueString == nullptr)
        return false;

    valueString->Clear();
    valueString->AppendNumber (double (value), int32_t (Precision));
    return true;
}

template <typename T, uint32_t Precision, uint32_t SpaceAfter>
bool AAX_CNumberDisplayDelegate<T, Precision, SpaceAfter>::ValueToString (T value, int32_t maxNumChars, AAX_CString* valueString) const
{
    if (! ValueToString (value, valueString))
        return false;

    // A negative limit counts as zero and erases the whole text. With limit 5, the text 1234.500
    // is cut to 1234. and the next step drops the stop.
    const auto maxLength = uint32_t (std::max (maxNumChars, int32_t (0)));
    if (valueString->Length() > maxLength)
        valueString->Erase (maxLength, valueString->Length() - maxLength);

    // A text exactly at the limit whose last character is a full stop loses it; the zero test
    // keeps maxLength - 1 from wrapping round.
    if (maxLength != 0 && valueString->Length() == maxLength && valueString->Get()[maxLength - 1] == '.')
        valueString->Erase (maxLength - 1, 1);

    return true;
}

template <typename T, uint32_t Precision, uint32_t SpaceAfter>
bool AAX_CNumberDisplayDelegate<T, Precision, SpaceAfter>::StringToValue (const AAX_CString& valueString, T* value) const
{
    if (value == nullptr)
        return false;

    double parsed = 0.0;
    // On a parse failure the output is still written as 0, so the caller sees a defined value
    // along with false.
    if (! valueString.ToNumber (&parsed))
    {
        *value = T (0);
        return false;
    }

    // A number beyond T's range would not convert; it reads as T's extreme.
    constexpr double largest = double (std::numeric_limits<T>::max());
    *value = T (std::clamp (parsed, -largest, largest));
    return true;
}

template class AAX_CNumberDisplayDelegate<float, 3u, 0u>;

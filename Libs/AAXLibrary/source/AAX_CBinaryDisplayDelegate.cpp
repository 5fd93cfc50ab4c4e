/*
 * Converts a two-state value to one of the two texts given at construction, and converts whole
 * texts back. Only bool is instantiated.
 */
#include "AAX_CBinaryDisplayDelegate.h"

template <typename T>
AAX_CBinaryDisplayDelegate<T>::AAX_CBinaryDisplayDelegate (const char* falseString, const char* trueString)
    : mFalseString (falseString), mTrueString (trueString)
{
}

template <typename T>
AAX_CBinaryDisplayDelegate<T>* AAX_CBinaryDisplayDelegate<T>::Clone() const
{
    return new AAX_CBinaryDisplayDelegate (*this);
}

template <typename T>
bool AAX_CBinaryDisplayDelegate<T>::ValueToString (T value, AAX_CString* valueString) const
{
    // A null output answers false and writes nothing.
    if (valueString == nullptr)
        return false;

    *valueString = value ? mTrueString : mFalseString;
    return true;
}

template <typename T>
bool AAX_CBinaryDisplayDelegate<T>::ValueToString (T value, int32_t, AAX_CString* valueString) const
{
    // There are no shortened texts: every width shows the full one.
    return ValueToString (value, valueString);
}

template <typename T>
bool AAX_CBinaryDisplayDelegate<T>::StringToValue (const AAX_CString& valueString, T* value) const
{
    if (value == nullptr)
        return false;

    // The true text is tested first, so if both texts are equal, that text always reads as true.
    if (valueString == mTrueString)
    {
        *value = T (true);
        return true;
    }

    *value = T (false);
    // *value is already false here, so a text that matches neither text still leaves false behind,
    // while the answer is false.
    return valueString == mFalseString;
}

// Matches the extern template declaration in the header, so bool is the one type whose members are
// compiled here.
template class AAX_CBinaryDisplayDelegate<bool>;

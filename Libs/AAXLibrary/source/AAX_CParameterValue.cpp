/*
 * Holds a copy of the parameter's identifier and an atomic value. Clone copies both. The
 * GetValueAs* calls succeed only when the requested type is exactly T.
 */
#include "AAX_CParameterValue.h"

#include <cstring>
#include <type_traits>

template <typename T>
AAX_CParameterValue<T>::AAX_CParameterValue (AAX_CParamID identifier, T value)
    : mValue (value)
{
    if (identifier != nullptr)
        std::memcpy (mIdentifier, identifier, strnlen (identifier, maxIdentifierLength));
}

template <typename T>
AAX_CParameterValue<T>::AAX_CParameterValue (const AAX_CParameterValue& other)
    : mValue (other.Get())
{
    // Copies the whole buffer, terminator included.
    std::memcpy (mIdentifier, other.mIdentifier, sizeof (mIdentifier));
}

template <typename T>
AAX_CParameterValue<T>* AAX_CParameterValue<T>::Clone() const
{
    return new AAX_CParameterValue (*this);
}

template <typename T>
template <typename U>
bool AAX_CParameterValue<T>::CopyValueIfOfType (U* value) const
{
    // The check is made at compile time, so any other type answers false.
    if constexpr (std::is_same_v<T, U>)
    {
        if (value == nullptr)
            return false;

        *value = Get();
        return true;
    }
    else
    {
        (void) value;
        return false;
    }
}

template <typename T>
bool AAX_CParameterValue<T>::GetValueAsBool (bool* value) const
{
    return CopyValueIfOfType (value);
}

template <typename T>
bool AAX_CParameterValue<T>::GetValueAsInt32 (int32_t* value) const
{
    return CopyValueIfOfType (value);
}

template <typename T>
bool AAX_CParameterValue<T>::GetValueAsFloat (float* value) const
{
    return CopyValueIfOfType (value);
}

template <typename T>
bool AAX_CParameterValue<T>::GetValueAsDouble (double* value) const
{
    return CopyValueIfOfType (value);
}

template <typename T>
bool AAX_CParameterValue<T>::GetValueAsString (AAX_IString*) const
{
    // Always false; parameter text comes from AAX_CParameter's display delegate instead.
    return false;
}

template class AAX_CParameterValue<bool>;
template class AAX_CParameterValue<float>;

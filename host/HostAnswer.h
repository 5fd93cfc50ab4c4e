#pragma once

#include "AAX_IString.h"
#include "AAX_Result.h"

#include <string>

// Writes `value` into an output the plug-in handed over; a null output is
// refused with resultBadArgument.
template <class T, class V>
AAX_Result HostAnswer (T* output, V value)
{
    if (output == nullptr)
        return resultBadArgument;
    *output = static_cast<T> (value);
    return resultSuccess;
}

inline AAX_Result HostAnswer (AAX_IString* output, const std::string& text)
{
    if (output == nullptr)
        return resultBadArgument;
    output->Set (text.c_str());
    return resultSuccess;
}

#pragma once

#include "AAX_IDisplayDelegate.h"

#include <cstdint>

// Shows a value as a fixed-point number with Precision digits after the
// decimal point. SpaceAfter 0 means nothing follows the number, the only
// form this library builds.
template <typename T, uint32_t Precision = 2, uint32_t SpaceAfter = 0>
class AAX_CNumberDisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
    AAX_CNumberDisplayDelegate* Clone() const override;
    bool ValueToString (T value, AAX_CString* valueString) const override;

    // The same text cut to maxNumChars; a full stop left at the end of a cut
    // text is dropped (1234.5 in five characters reads 1234).
    bool ValueToString (T value, int32_t maxNumChars, AAX_CString* valueString) const override;

    // The number the text holds, blanks around it allowed; a text with
    // anything else in it, such as a unit, fails with 0 and false.
    bool StringToValue (const AAX_CString& valueString, T* value) const override;
};

extern template class AAX_CNumberDisplayDelegate<float, 3u, 0u>;

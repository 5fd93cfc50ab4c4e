#pragma once

#include "AAX_CString.h"
#include "AAX_IDisplayDelegate.h"

// Shows a two-state value as one of two texts.
template <typename T>
class AAX_CBinaryDisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
    AAX_CBinaryDisplayDelegate (const char* falseString, const char* trueString);

    AAX_CBinaryDisplayDelegate* Clone() const override;
    bool ValueToString (T value, AAX_CString* valueString) const override;
    bool ValueToString (T value, int32_t maxNumChars, AAX_CString* valueString) const override;

    // The true text reads as true; any other text as false, and the answer
    // says whether it was the false text.
    bool StringToValue (const AAX_CString& valueString, T* value) const override;

private:
    AAX_CString mFalseString;
    AAX_CString mTrueString;
};

extern template class AAX_CBinaryDisplayDelegate<bool>;

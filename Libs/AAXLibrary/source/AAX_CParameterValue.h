#pragma once

#include "AAX_IParameterValue.h"

// A parameter's identifier, cut to 31 bytes, and a value of type T.
template <typename T>
class AAX_CParameterValue : public AAX_IParameterValue
{
public:
    static constexpr int maxIdentifierLength = 31;

    explicit AAX_CParameterValue (AAX_CParamID identifier, T value = T());

    AAX_CParameterValue* Clone() const override;
    AAX_CParamID Identifier() const override { return mIdentifier; }

    bool GetValueAsBool (bool* value) const override;
    bool GetValueAsInt32 (int32_t* value) const override;
    bool GetValueAsFloat (float* value) const override;
    bool GetValueAsDouble (double* value) const override;
    bool GetValueAsString (AAX_IString* value) const override;

    T Get() const { return mValue; }
    void Set (T value) { mValue = value; }

private:
    template <typename U>
    bool CopyValueIfOfType (U* value) const;

    char mIdentifier[maxIdentifierLength + 1] {};
    T mValue;
};

extern template class AAX_CParameterValue<bool>;
extern template class AAX_CParameterValue<float>;

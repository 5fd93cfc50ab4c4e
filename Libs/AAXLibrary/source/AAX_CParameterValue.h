#pragma once

#include "AAX_IParameterValue.h"

#include <atomic>

// A parameter's identifier, cut to 31 bytes, and a value of type T. Host
// threads read and write the value at once (automation, chunks, the editor),
// so it is atomic; T is a type whose atomic never locks.
template <typename T>
class AAX_CParameterValue : public AAX_IParameterValue
{
public:
    static constexpr int maxIdentifierLength = 31;

    explicit AAX_CParameterValue (AAX_CParamID identifier, T value = T());
    AAX_CParameterValue (const AAX_CParameterValue& other);
    AAX_CParameterValue& operator= (const AAX_CParameterValue&) = delete;

    AAX_CParameterValue* Clone() const override;
    AAX_CParamID Identifier() const override { return mIdentifier; }

    bool GetValueAsBool (bool* value) const override;
    bool GetValueAsInt32 (int32_t* value) const override;
    bool GetValueAsFloat (float* value) const override;
    bool GetValueAsDouble (double* value) const override;
    bool GetValueAsString (AAX_IString* value) const override;

    T Get() const { return mValue.load(); }
    void Set (T value) { mValue.store (value); }

private:
    template <typename U>
    bool CopyValueIfOfType (U* value) const;

    char mIdentifier[maxIdentifierLength + 1] {};
    std::atomic<T> mValue;
    static_assert (std::atomic<T>::is_always_lock_free);
};

extern template class AAX_CParameterValue<bool>;
extern template class AAX_CParameterValue<float>;

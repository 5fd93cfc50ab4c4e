#pragma once

#include "AAX_CParameterValue.h"
#include "AAX_CString.h"
#include "AAX_IDisplayDelegate.h"
#include "AAX_IParameter.h"
#include "AAX_ITaperDelegate.h"

#include <atomic>
#include <map>
#include <memory>

// A host-visible parameter holding a value of type T in real units. A taper
// delegate converts it to and from 0..1, a display delegate to and from text.
// With an automation delegate every change is a request to the host (touch,
// set value, release) and the value changes only when the host answers
// through UpdateNormalizedValue; without one a change applies at once.
// Normalized values that are not finite are refused everywhere.
template <typename T>
class AAX_CParameter : public AAX_IParameter
{
public:
    // Keeps copies of the delegates; the caller keeps its own.
    AAX_CParameter (AAX_CParamID identifier, const AAX_IString& name, T defaultValue,
                    const AAX_ITaperDelegate<T>& taperDelegate,
                    const AAX_IDisplayDelegate<T>& displayDelegate,
                    bool automatable);
    ~AAX_CParameter() override;

    AAX_CParameter (const AAX_CParameter&) = delete;
    AAX_CParameter& operator= (const AAX_CParameter&) = delete;

    AAX_IParameterValue* CloneValue() const override;
    AAX_CParamID Identifier() const override;
    void SetName (const AAX_CString& name) override;
    const AAX_CString& Name() const override;
    void AddShortenedName (const AAX_CString& name) override;
    AAX_CString ShortenedName (int32_t maxLength) const override;
    void ClearShortenedNames() override;
    bool Automatable() const override;
    void SetAutomationDelegate (AAX_IAutomationDelegate* automationDelegate) override;
    void Touch() override;
    void Release() override;

    void SetValue (T newValue);
    void SetNormalizedValue (double normalizedValue) override;
    double GetNormalizedValue() const override;
    void SetNormalizedDefaultValue (double normalizedDefault) override;
    double GetNormalizedDefaultValue() const override;
    void SetToDefaultValue() override;

    void SetNumberOfSteps (uint32_t numSteps) override;
    uint32_t GetNumberOfSteps() const override;
    uint32_t GetStepValue() const override;
    void SetStepValue (uint32_t step) override;

    bool GetValueString (AAX_CString* valueString) const override;
    bool GetValueString (int32_t maxNumChars, AAX_CString* valueString) const override;
    bool GetNormalizedValueFromString (const AAX_CString& valueString, double* normalizedValue) const override;
    bool GetStringFromNormalizedValue (double normalizedValue, AAX_CString& valueString) const override;
    bool GetStringFromNormalizedValue (double normalizedValue, int32_t maxNumChars, AAX_CString& valueString) const override;
    bool SetValueFromString (const AAX_CString& valueString) override;

    bool GetValueAsBool (bool* value) const override;
    bool GetValueAsInt32 (int32_t* value) const override;
    bool GetValueAsFloat (float* value) const override;
    bool GetValueAsDouble (double* value) const override;
    bool GetValueAsString (AAX_IString* value) const override;
    bool SetValueWithBool (bool value) override;
    bool SetValueWithInt32 (int32_t value) override;
    bool SetValueWithFloat (float value) override;
    bool SetValueWithDouble (double value) override;
    bool SetValueWithString (const AAX_IString& value) override;

    void SetType (AAX_EParameterType type) override;
    AAX_EParameterType GetType() const override;
    void SetOrientation (AAX_EParameterOrientation orientation) override;
    AAX_EParameterOrientation GetOrientation() const override;

    // Delegates of another value type are ignored.
    void SetTaperDelegate (AAX_ITaperDelegateBase& taperDelegate, bool keepRealValue) override;
    void SetDisplayDelegate (AAX_IDisplayDelegateBase& displayDelegate) override;

    void UpdateNormalizedValue (double normalizedValue) override;

private:
    void RequestNormalizedValue (double normalizedValue);
    bool IsWithinTaperRange (T realValue) const;

    template <typename U>
    bool SetValueIfOfType (U value);

    AAX_CString mName;
    std::map<uint32_t, AAX_CString> mShortenedNames; // by their own length
    bool mAutomatable;
    uint32_t mNumSteps = 128;
    AAX_EParameterType mType = continuousParameter;
    AAX_EParameterOrientation mOrientation = 0;
    std::unique_ptr<AAX_ITaperDelegate<T>> mTaperDelegate;
    std::unique_ptr<AAX_IDisplayDelegate<T>> mDisplayDelegate;
    AAX_IAutomationDelegate* mAutomationDelegate = nullptr;
    // Host threads automate, restore, reset to the default and read at once:
    // what they share is atomic, so that none waits for another.
    std::atomic<bool> mForceUpdate { true }; // the next update stores and reports even an unchanged value
    AAX_CParameterValue<T> mValue;
    std::atomic<T> mDefaultValue;
};

extern template class AAX_CParameter<bool>;
extern template class AAX_CParameter<float>;

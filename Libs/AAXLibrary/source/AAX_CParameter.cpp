/*
 * Implements the parameter for bool and float. Every write path funnels into
 * RequestNormalizedValue: SetValue, SetNormalizedValue, SetStepValue, the string setters and the
 * default reset all go through it. With an automation delegate it posts touch, set-value and
 * release to the host. Without one it applies the value at once through UpdateNormalizedValue.
 * UpdateNormalizedValue is the only code that stores mValue, and it reports each stored value back
 * to the delegate. The taper delegate maps real values to and from 0..1, and the display delegate
 * maps them to and from text. mForceUpdate makes the next update store and report the value even
 * if it has not changed.
 */
#include "AAX_CParameter.h"

#include "AAX_IAutomationDelegate.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <type_traits>

// mValue starts at T(). The default is then requested through the taper, so the stored value is
// NormalizedToReal(RealToNormalized(default)) rather than the raw default.
template <typename T>
AAX_CParameter<T>::AAX_CParameter (AAX_CParamID identifier, const AAX_IString& name, T defaultValue,
                                   const AAX_ITaperDelegate<T>& taperDelegate,
                                   const AAX_IDisplayDelegate<T>& displayDelegate,
                                   bool automatable)
    : mName (name),
      mAutomatable (automatable),
      mTaperDelegate (taperDelegate.Clone()),
      mDisplayDelegate (displayDelegate.Clone()),
      mValue (identifier, T()),
      mDefaultValue (defaultValue)
{
    // No automation delegate can be set yet, so this request is applied directly rather than
    // posted to a host.
    SetToDefaultValue();
}

template <typename T>
AAX_CParameter<T>::~AAX_CParameter()
{
    // Undoes the RegisterParameter made in SetAutomationDelegate, so the delegate is not left
    // holding this parameter's ID.
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->UnregisterParameter (Identifier());
}

template <typename T>
AAX_IParameterValue* AAX_CParameter<T>::CloneValue() const
{
    return mValue.Clone();
}

template <typename T>
AAX_CParamID AAX_CParameter<T>::Identifier() const
{
    return mValue.Identifier();
}

template <typename T>
void AAX_CParameter<T>::SetName (const AAX_CString& name)
{
    mName = name;
}

template <typename T>
const AAX_CString& AAX_CParameter<T>::Name() const
{
    return mName;
}

template <typename T>
void AAX_CParameter<T>::AddShortenedName (const AAX_CString& name)
{
    // Keyed by length, so a second shortened name of the same length replaces the first.
    mShortenedNames[name.Length()] = name;
}

template <typename T>
AAX_CString AAX_CParameter<T>::ShortenedName (int32_t maxLength) const
{
    // A negative limit, or one at or above the full name's length, gives the full name. Example:
    // with shortened names of lengths 4 and 8 and a 12-byte name, a limit of 6 gives the 4-byte
    // name and 8 gives the 8-byte one. A limit of 3 still gives the 4-byte name, which is longer
    // than asked.
    if (maxLength < 0 || uint32_t (maxLength) >= mName.Length() || mShortenedNames.empty())
        return mName;

    // The longest that fits, or else the shortest there is.
    auto longer = mShortenedNames.upper_bound (uint32_t (maxLength));
    if (longer == mShortenedNames.begin())
        return longer->second;

    return std::prev (longer)->second;
}

template <typename T>
void AAX_CParameter<T>::ClearShortenedNames()
{
    mShortenedNames.clear();
}

template <typename T>
bool AAX_CParameter<T>::Automatable() const
{
    return mAutomatable;
}

template <typename T>
void AAX_CParameter<T>::SetAutomationDelegate (AAX_IAutomationDelegate* automationDelegate)
{
    // The old delegate is unregistered before the new one registers. Passing null only detaches.
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->UnregisterParameter (Identifier());

    mAutomationDelegate = automationDelegate;

    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->RegisterParameter (Identifier());
}

template <typename T>
void AAX_CParameter<T>::Touch()
{
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->PostTouchRequest (Identifier());
}

template <typename T>
void AAX_CParameter<T>::Release()
{
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->PostReleaseRequest (Identifier());
}

template <typename T>
void AAX_CParameter<T>::SetValue (T newValue)
{
    // The real value is not constrained here; the value that is stored is whatever
    // NormalizedToReal gives back once the update runs.
    RequestNormalizedValue (mTaperDelegate->RealToNormalized (newValue));
}

template <typename T>
void AAX_CParameter<T>::SetNormalizedValue (double normalizedValue)
{
    // Checked before the taper sees it: a two-state taper would turn a NaN into "off".
    if (! std::isfinite (normalizedValue))
        return;

    // Snapped and constrained by the taper before it is requested.
    RequestNormalizedValue (mTaperDelegate->RealToNormalized (mTaperDelegate->NormalizedToReal (normalizedValue)));
}

template <typename T>
double AAX_CParameter<T>::GetNormalizedValue() const
{
    // Derived from the stored real value each time; no normalized value is cached.
    return mTaperDelegate->RealToNormalized (mValue.Get());
}

template <typename T>
void AAX_CParameter<T>::SetNormalizedDefaultValue (double normalizedDefault)
{
    if (! std::isfinite (normalizedDefault))
        return;

    // Stored in real units after the taper constrains it. The current value is left unchanged
    // until SetToDefaultValue.
    mDefaultValue = mTaperDelegate->ConstrainRealValue (mTaperDelegate->NormalizedToReal (normalizedDefault));
}

template <typename T>
double AAX_CParameter<T>::GetNormalizedDefaultValue() const
{
    return mTaperDelegate->RealToNormalized (mDefaultValue.load());
}

template <typename T>
void AAX_CParameter<T>::SetToDefaultValue()
{
    RequestNormalizedValue (mTaperDelegate->RealToNormalized (mDefaultValue.load()));
}

template <typename T>
void AAX_CParameter<T>::SetNumberOfSteps (uint32_t numSteps)
{
    // Zero is ignored, so mNumSteps stays at least 1; it starts at 128.
    if (numSteps != 0)
        mNumSteps = numSteps;
}

template <typename T>
uint32_t AAX_CParameter<T>::GetNumberOfSteps() const
{
    return mNumSteps;
}

template <typename T>
uint32_t AAX_CParameter<T>::GetStepValue() const
{
    if (mNumSteps < 2)
        return 0;

    const double lastStep = double (mNumSteps - 1);
    // Rounds normalized × (N − 1) to the nearest step. Example: with N = 5, 0.6 gives 2.4 + 0.5 =
    // 2.9, which is step 2; 0.65 gives 3.1, which is step 3. Values above 1 are capped at the last
    // step by the min below.
    const double step = GetNormalizedValue() / (1.0 / lastStep) + 0.5;

    // Negative and NaN both give the first step; a NaN must never reach the conversion.
    if (! (step >= 0.0))
        return 0;

    return uint32_t (std::min (lastStep, step));
}

template <typename T>
void AAX_CParameter<T>::SetStepValue (uint32_t step)
{
    if (mNumSteps < 2)
        return;

    // A step past the last one gives more than 1 and is clamped. Example: with N = 5, step 7 gives
    // 1.75, then 1.0. SetNormalizedValue then snaps the result through the taper.
    const double normalizedValue = double (step) * (1.0 / double (mNumSteps - 1));
    SetNormalizedValue (std::clamp (normalizedValue, 0.0, 1.0));
}

template <typename T>
bool AAX_CParameter<T>::GetValueString (AAX_CString* valueString) const
{
    return mDisplayDelegate->ValueToString (mValue.Get(), valueString);
}

template <typename T>
bool AAX_CParameter<T>::GetValueString (int32_t maxNumChars, AAX_CString* valueString) const
{
    return mDisplayDelegate->ValueToString (mValue.Get(), maxNumChars, valueString);
}

template <typename T>
bool AAX_CParameter<T>::IsWithinTaperRange (T realValue) const
{
    // Both ends count as inside the range.
    return ! (realValue > mTaperDelegate->GetMaximumValue() || realValue < mTaperDelegate->GetMinimumValue());
}

template <typename T>
bool AAX_CParameter<T>::GetNormalizedValueFromString (const AAX_CString& valueString, double* normalizedValue) const
{
    T realValue {};
    // A null out-pointer or text the display delegate cannot parse gives false, and nothing is
    // written.
    if (normalizedValue == nullptr || ! mDisplayDelegate->StringToValue (valueString, &realValue))
        return false;

    const double converted = mTaperDelegate->RealToNormalized (realValue);
    if (! std::isfinite (converted))
        return false;

    *normalizedValue = converted;
    // The normalized value is already written, so a false answer here still leaves the converted
    // value in *normalizedValue.
    return IsWithinTaperRange (realValue);
}

template <typename T>
bool AAX_CParameter<T>::GetStringFromNormalizedValue (double normalizedValue, AAX_CString& valueString) const
{
    if (! std::isfinite (normalizedValue))
        return false;

    const T realValue = mTaperDelegate->NormalizedToReal (normalizedValue);
    // The text is produced even for a value outside the taper range; only the answer reports that.
    return mDisplayDelegate->ValueToString (realValue, &valueString) && IsWithinTaperRange (realValue);
}

template <typename T>
bool AAX_CParameter<T>::GetStringFromNormalizedValue (double normalizedValue, int32_t maxNumChars, AAX_CString& valueString) const
{
    if (! std::isfinite (normalizedValue))
        return false;

    const T realValue = mTaperDelegate->NormalizedToReal (normalizedValue);
    return mDisplayDelegate->ValueToString (realValue, maxNumChars, &valueString) && IsWithinTaperRange (realValue);
}

template <typename T>
bool AAX_CParameter<T>::SetValueFromString (const AAX_CString& valueString)
{
    T realValue {};
    if (! mDisplayDelegate->StringToValue (valueString, &realValue))
        return false;

    // Unlike GetNormalizedValueFromString, there is no range check here; what gets stored is
    // decided by the taper's NormalizedToReal when the update runs.
    const double normalizedValue = mTaperDelegate->RealToNormalized (realValue);
    if (! std::isfinite (normalizedValue))
        return false;

    RequestNormalizedValue (normalizedValue);
    return true;
}

template <typename T>
bool AAX_CParameter<T>::GetValueAsBool (bool* value) const
{
    return mValue.GetValueAsBool (value);
}

template <typename T>
bool AAX_CParameter<T>::GetValueAsInt32 (int32_t* value) const
{
    return mValue.GetValueAsInt32 (value);
}

template <typename T>
bool AAX_CParameter<T>::GetValueAsFloat (float* value) const
{
    return mValue.GetValueAsFloat (value);
}

template <typename T>
bool AAX_CParameter<T>::GetValueAsDouble (double* value) const
{
    return mValue.GetValueAsDouble (value);
}

template <typename T>
bool AAX_CParameter<T>::GetValueAsString (AAX_IString* value) const
{
    if (value == nullptr)
        return false;

    AAX_CString text;
    // The text comes from the display delegate, not from mValue, whose own GetValueAsString always
    // answers false.
    if (! GetValueString (&text))
        return false;

    *value = text;
    return true;
}

template <typename T>
template <typename U>
bool AAX_CParameter<T>::SetValueIfOfType (U value)
{
    // Only the exact type T is accepted. For the float parameter, SetValueWithDouble answers false
    // even for a value a float can hold. For the bool parameter, SetValueWithInt32 answers false.
    if constexpr (std::is_same_v<T, U>)
    {
        SetValue (value);
        return true;
    }
    else
    {
        (void) value;
        return false;
    }
}

template <typename T>
bool AAX_CParameter<T>::SetValueWithBool (bool value)
{
    return SetValueIfOfType (value);
}

template <typename T>
bool AAX_CParameter<T>::SetValueWithInt32 (int32_t value)
{
    return SetValueIfOfType (value);
}

template <typename T>
bool AAX_CParameter<T>::SetValueWithFloat (float value)
{
    return SetValueIfOfType (value);
}

template <typename T>
bool AAX_CParameter<T>::SetValueWithDouble (double value)
{
    return SetValueIfOfType (value);
}

template <typename T>
bool AAX_CParameter<T>::SetValueWithString (const AAX_IString& value)
{
    // Parsed through the display delegate, like any other text input.
    return SetValueFromString (AAX_CString (value));
}

template <typename T>
void AAX_CParameter<T>::SetType (AAX_EParameterType type)
{
    mType = type;
}

template <typename T>
AAX_EParameterType AAX_CParameter<T>::GetType() const
{
    return mType;
}

template <typename T>
void AAX_CParameter<T>::SetOrientation (AAX_EParameterOrientation orientation)
{
    mOrientation = orientation;
}

template <typename T>
AAX_EParameterOrientation AAX_CParameter<T>::GetOrientation() const
{
    return mOrientation;
}

template <typename T>
void AAX_CParameter<T>::SetTaperDelegate (AAX_ITaperDelegateBase& taperDelegate, bool keepRealValue)
{
    // A taper for a different value type fails the cast and is ignored.
    const auto* newTaper = dynamic_cast<const AAX_ITaperDelegate<T>*> (&taperDelegate);
    if (newTaper == nullptr)
        return;

    // Read through the old taper, before it is replaced.
    const double oldNormalizedValue = GetNormalizedValue();
    mTaperDelegate.reset (newTaper->Clone());
    // Makes the next update store and report the value even if the real value is unchanged. With a
    // delegate, the flag stays set until the host answers.
    mForceUpdate = true;

    // Example with linear tapers, going from 0..10 to 0..20 at real value 5: keeping the real
    // value requests 0.25, so the value stays 5. Otherwise 0.5 is applied directly under the new
    // taper, giving 10, without a request to the host.
    if (keepRealValue)
        RequestNormalizedValue (mTaperDelegate->RealToNormalized (mValue.Get()));
    else
        UpdateNormalizedValue (oldNormalizedValue);
}

template <typename T>
void AAX_CParameter<T>::SetDisplayDelegate (AAX_IDisplayDelegateBase& displayDelegate)
{
    const auto* newDisplay = dynamic_cast<const AAX_IDisplayDelegate<T>*> (&displayDelegate);
    if (newDisplay == nullptr)
        return;

    mDisplayDelegate.reset (newDisplay->Clone());

    // The host asks for the new text when it hears of the value again.
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->PostCurrentValue (Identifier(), GetNormalizedValue());
}

template <typename T>
void AAX_CParameter<T>::RequestNormalizedValue (double normalizedValue)
{
    if (! std::isfinite (normalizedValue))
        return;

    // The value is not changed here. The touch, set and release are posted in this order, and the
    // host's answer arrives through UpdateNormalizedValue.
    if (mAutomationDelegate != nullptr)
    {
        // The host answers with the value that applies, through UpdateNormalizedValue.
        Touch();
        mAutomationDelegate->PostSetValueRequest (Identifier(), normalizedValue);
        Release();
    }
    else
    {
        // Forced so that the direct update stores the value even when it equals the current one.
        mForceUpdate = true;
        UpdateNormalizedValue (normalizedValue);
    }
}

template <typename T>
void AAX_CParameter<T>::UpdateNormalizedValue (double normalizedValue)
{
    if (! std::isfinite (normalizedValue))
        return;

    const T realValue = mTaperDelegate->NormalizedToReal (normalizedValue);
    // Compared in real units, so two normalized values that map to the same real value count as no
    // change unless forced.
    if (! mForceUpdate && realValue == mValue.Get())
        return;

    mValue.Set (realValue);

    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->PostCurrentValue (Identifier(), normalizedValue);

    // Cleared only after a store. A non-finite value returns early and leaves the flag set.
    mForceUpdate = false;
}

template class AAX_CParameter<bool>;
template class AAX_CParameter<float>;

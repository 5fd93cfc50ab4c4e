/*
 * Declares the plug-in's parameter interface and the ID of its master bypass parameter. Taper and
 * display work go to delegate objects set through SetTaperDelegate and SetDisplayDelegate.
 * Automation requests go to the delegate set by SetAutomationDelegate. Values can be read and
 * written in normalized form, as steps, as text, or through typed calls that each report success
 * as a bool.
 */
#pragma once

#include "AAX_Types.h"

#include <cstdint>

// Forward declarations are enough to declare these members. Code that calls them needs the full
// types.
class AAX_CString;
class AAX_IAutomationDelegate;
class AAX_IDisplayDelegateBase;
class AAX_IParameterValue;
class AAX_IString;
class AAX_ITaperDelegateBase;

// The ID under which a plug-in registers its master bypass parameter.
inline constexpr char cDefaultMasterBypassID[] = "MasterBypassID";

// A parameter as the host sees it: an identifier, names, a value in real
// units with its normalized (0..1) form, and conversions to and from text.
// Changes the plug-in makes are requests that go through the host's
// automation delegate; only UpdateNormalizedValue changes the stored value.
class AAX_IParameter
{
public:
    // Public and virtual, so a parameter may be deleted through this pointer.
    virtual ~AAX_IParameter() = default;

    virtual AAX_IParameterValue* CloneValue() const = 0; // owned by the caller
    virtual AAX_CParamID Identifier() const = 0;
    virtual void SetName (const AAX_CString& name) = 0;
    virtual const AAX_CString& Name() const = 0;
    virtual void AddShortenedName (const AAX_CString& name) = 0;
    // Returns by value, so the name stays valid after ClearShortenedNames.
    virtual AAX_CString ShortenedName (int32_t maxLength) const = 0;
    virtual void ClearShortenedNames() = 0;
    virtual bool Automatable() const = 0;
    virtual void SetAutomationDelegate (AAX_IAutomationDelegate* automationDelegate) = 0;
    // Touch and Release bracket a gesture on the parameter. This Release is not reference
    // counting, since the class does not derive from IACFUnknown.
    virtual void Touch() = 0;
    virtual void Release() = 0;
    virtual void SetNormalizedValue (double normalizedValue) = 0;
    virtual double GetNormalizedValue() const = 0;
    virtual void SetNormalizedDefaultValue (double normalizedDefault) = 0;
    virtual double GetNormalizedDefaultValue() const = 0;
    virtual void SetToDefaultValue() = 0;
    // Sets how many discrete steps the normalized range is divided into. GetStepValue and
    // SetStepValue then work in those steps.
    virtual void SetNumberOfSteps (uint32_t numSteps) = 0;
    virtual uint32_t GetNumberOfSteps() const = 0;
    virtual uint32_t GetStepValue() const = 0;
    virtual void SetStepValue (uint32_t step) = 0;
    // The bool result reports whether a string was produced.
    virtual bool GetValueString (AAX_CString* valueString) const = 0;
    // maxNumChars caps the length of the text written.
    virtual bool GetValueString (int32_t maxNumChars, AAX_CString* valueString) const = 0;
    virtual bool GetNormalizedValueFromString (const AAX_CString& valueString, double* normalizedValue) const = 0;
    virtual bool GetStringFromNormalizedValue (double normalizedValue, AAX_CString& valueString) const = 0;
    virtual bool GetStringFromNormalizedValue (double normalizedValue, int32_t maxNumChars, AAX_CString& valueString) const = 0;
    // Returns false when the text cannot be turned into a value.
    virtual bool SetValueFromString (const AAX_CString& valueString) = 0;
    // Each typed getter and setter returns false when the value cannot be expressed in that type.
    virtual bool GetValueAsBool (bool* value) const = 0;
    virtual bool GetValueAsInt32 (int32_t* value) const = 0;
    virtual bool GetValueAsFloat (float* value) const = 0;
    virtual bool GetValueAsDouble (double* value) const = 0;
    virtual bool GetValueAsString (AAX_IString* value) const = 0;
    virtual bool SetValueWithBool (bool value) = 0;
    virtual bool SetValueWithInt32 (int32_t value) = 0;
    virtual bool SetValueWithFloat (float value) = 0;
    virtual bool SetValueWithDouble (double value) = 0;
    virtual bool SetValueWithString (const AAX_IString& value) = 0;
    virtual void SetType (AAX_EParameterType type) = 0;
    virtual AAX_EParameterType GetType() const = 0;
    virtual void SetOrientation (AAX_EParameterOrientation orientation) = 0;
    virtual AAX_EParameterOrientation GetOrientation() const = 0;
    // A new taper changes the mapping between real and normalized values, so one of the two must
    // be recomputed. keepRealValue picks which one is kept.
    virtual void SetTaperDelegate (AAX_ITaperDelegateBase& taperDelegate, bool keepRealValue) = 0;
    // Taken by reference, so a delegate must always be supplied.
    virtual void SetDisplayDelegate (AAX_IDisplayDelegateBase& displayDelegate) = 0;
    virtual void UpdateNormalizedValue (double normalizedValue) = 0;
};

/*
 * Declares the host's property map: a set of values keyed by AAX_EProperty. Descriptors receive
 * such a map through SetProperties and the process-procedure calls. Version 2 adds properties
 * whose value is an array of identifier triads rather than a single AAX_CPropertyValue.
 */
#pragma once

#include "AAX_Properties.h"
#include "AAX_Result.h"
#include "AAX_Types.h"
#include "IACFUnknown.h"

// The host's map of description properties.
class AAX_IACFPropertyMap : public IACFUnknown
{
public:
    // Non-zero when the property is present; its value is then in *value.
    virtual AAX_CBoolean GetProperty (AAX_EProperty property, AAX_CPropertyValue* value) = 0;
    virtual AAX_Result AddProperty (AAX_EProperty property, AAX_CPropertyValue value) = 0;
    // Presence is later tested through GetProperty's non-zero return.
    virtual AAX_Result RemoveProperty (AAX_EProperty property) = 0;

protected:
    ~AAX_IACFPropertyMap() = default;
};

class AAX_IACFPropertyMap_V2 : public AAX_IACFPropertyMap
{
public:
    // ids must point to count triads.
    virtual AAX_Result AddPropertyWithIDArray (AAX_EProperty property, const AAX_SPlugInIdentifierTriad* ids,
                                               uint32_t count) = 0;
    // Like GetProperty, the return value reports presence. The triads come back as a pointer to
    // const rather than a copy, so the caller reads them through the map.
    virtual AAX_CBoolean GetPropertyWithIDArray (AAX_EProperty property, const AAX_SPlugInIdentifierTriad** ids,
                                                 uint32_t* count) = 0;

protected:
    // The destructor is protected, so the map's lifetime runs through reference counting.
    ~AAX_IACFPropertyMap_V2() = default;
};

// The component ID names the map object for the host's factory. The interface IDs select its two
// versions.
inline constexpr _acfUID AAXCompID_AAXPropertyMap { 0xA587AD3D, 0xD53C, 0x4ADC, { 0xD0, 0xDD, 0xD9, 0xD1, 0x2D, 0xDD, 0xDC, 0xDA } };
inline constexpr _acfUID IID_IAAXPropertyMapV1 { 0x96EE2C2D, 0xEECC, 0x5EFF, { 0xE2, 0xD7, 0xE8, 0x49, 0xE3, 0xE2, 0xEE, 0xEE } };
inline constexpr _acfUID IID_IAAXPropertyMapV2 { 0x7177DF80, 0x7C9C, 0x11E2, { 0xB9, 0x2A, 0x08, 0x00, 0x20, 0x0C, 0x9A, 0x66 } };

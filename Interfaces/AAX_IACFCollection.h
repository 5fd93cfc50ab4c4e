/*
 * Declares the collection object the host keeps for one plug-in package. Registration adds each
 * effect with its ID and descriptor, then the manufacturer name, package names, version and
 * properties. Descriptors and property maps cross the boundary only as IACFUnknown pointers.
 */
#pragma once

#include "AAX_Result.h"
#include "AAX_Types.h"
#include "IACFUnknown.h"

// The host's collection of effect descriptions, made through the host's
// component factory during registration.
class AAX_IACFCollection : public IACFUnknown
{
public:
    // Slots this plug-in never calls.
    virtual AAX_Result ReservedSlot1() = 0;
    // The reserved slots keep their place so that AddEffect and the methods after it sit where the
    // host expects them.
    virtual AAX_Result ReservedSlot2() = 0;
    virtual AAX_Result ReservedSlot3() = 0;
    virtual AAX_Result ReservedSlot4() = 0;

    virtual AAX_Result AddEffect (const char* effectID, IACFUnknown* effectDescriptor) = 0;
    virtual AAX_Result SetManufacturerName (const char* name) = 0;
    virtual AAX_Result AddPackageName (const char* name) = 0;
    virtual AAX_Result SetPackageVersion (uint32_t version) = 0;
    virtual AAX_Result SetProperties (IACFUnknown* propertyMap) = 0;

protected:
    // The destructor is protected and non-virtual, so no caller can delete the object through this
    // interface. Its lifetime runs through the reference counting of IACFUnknown.
    ~AAX_IACFCollection() = default;
};

// Names the object to create through the host's factory. The interface ID below names which method
// layout to ask that object for.
inline constexpr _acfUID AAXCompID_AAXCollection { 0x89882C2D, 0x77BC, 0x42EF, { 0x70, 0x7B, 0x79, 0x81, 0xB7, 0xBD, 0x0C, 0xCA } };
inline constexpr _acfUID IID_IAAXCollectionV1 { 0x96D42C2D, 0xEBBC, 0x41DF, { 0xB1, 0xAB, 0x99, 0x91, 0xA2, 0xEE, 0x0C, 0xCA } };

#pragma once

#include "AAX_Properties.h"
#include "AAX_Result.h"
#include "AAX_Types.h"

class IACFUnknown;

// A map of description properties as the plug-in fills it.
class AAX_IPropertyMap
{
public:
    virtual ~AAX_IPropertyMap() = default;

    // Non-zero when the property is present; its value is then in *value.
    virtual AAX_CBoolean GetProperty (AAX_EProperty property, AAX_CPropertyValue* value) const = 0;
    virtual AAX_Result AddProperty (AAX_EProperty property, AAX_CPropertyValue value) = 0;
    virtual AAX_Result RemoveProperty (AAX_EProperty property) = 0;
    virtual AAX_Result AddPropertyWithIDArray (AAX_EProperty property, const AAX_SPlugInIdentifierTriad* ids,
                                               uint32_t count) = 0;
    virtual AAX_CBoolean GetPropertyWithIDArray (AAX_EProperty property, const AAX_SPlugInIdentifierTriad** ids,
                                                 uint32_t* count) const = 0;

    // The host object behind the map, or null when the host made none.
    virtual IACFUnknown* GetIUnknown() const = 0;
};

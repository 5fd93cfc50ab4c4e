#pragma once

#include "AAX_IACFPropertyMap.h"
#include "AAX_IPropertyMap.h"
#include "ACFPtr.h"

// A property map of the description, made through the host's component
// factory. Without the host's map, lookups find nothing, additions answer
// resultNullObject and the operations of version 2 resultUnsupported.
class AAX_VPropertyMap : public AAX_IPropertyMap
{
public:
    explicit AAX_VPropertyMap (IACFUnknown* hostUnknown);
    ~AAX_VPropertyMap() override;

    AAX_CBoolean GetProperty (AAX_EProperty property, AAX_CPropertyValue* value) const override;
    AAX_Result AddProperty (AAX_EProperty property, AAX_CPropertyValue value) override;
    AAX_Result RemoveProperty (AAX_EProperty property) override;
    AAX_Result AddPropertyWithIDArray (AAX_EProperty property, const AAX_SPlugInIdentifierTriad* ids,
                                       uint32_t count) override;
    AAX_CBoolean GetPropertyWithIDArray (AAX_EProperty property, const AAX_SPlugInIdentifierTriad** ids,
                                         uint32_t* count) const override;

    IACFUnknown* GetIUnknown() const override;

private:
    // Released from the newest version to the oldest.
    ACFPtr<AAX_IACFPropertyMap> mIPropertyMap;
    ACFPtr<AAX_IACFPropertyMap_V2> mIPropertyMapV2;
};

/*
 * Declares the property map the host lends the plug-in, with an accessor that lets the host read
 * back the plain values the plug-in added.
 */
#pragma once

#include "AAX_IACFPropertyMap.h"
#include "HostObject.h"

#include <map>
#include <vector>

// The host's property map: what the plug-in adds is kept for the host to read.
class HostPropertyMap final : public HostObject<AAX_IACFPropertyMap_V2>
{
public:
    // Version 1 offers only the V1 identifier, 2 offers V1 and V2, and 0 offers neither.
    explicit HostPropertyMap (int version = 2);

    AAX_CBoolean GetProperty (AAX_EProperty property, AAX_CPropertyValue* value) override;
    AAX_Result AddProperty (AAX_EProperty property, AAX_CPropertyValue value) override;
    AAX_Result RemoveProperty (AAX_EProperty property) override;
    AAX_Result AddPropertyWithIDArray (AAX_EProperty property, const AAX_SPlugInIdentifierTriad* ids,
                                       uint32_t count) override;
    AAX_CBoolean GetPropertyWithIDArray (AAX_EProperty property, const AAX_SPlugInIdentifierTriad** ids,
                                         uint32_t* count) override;

    // Keys are the property numbers; identifier arrays are not part of this map.
    const std::map<int32_t, AAX_CPropertyValue>& Properties() const { return mProperties; }

private:
    std::map<int32_t, AAX_CPropertyValue> mProperties;
    std::map<int32_t, std::vector<AAX_SPlugInIdentifierTriad>> mIDArrays;
};

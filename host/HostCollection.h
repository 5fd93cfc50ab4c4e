/*
 * Declares the collection the plug-in fills with its description; DescriptionPrinter reads it back
 * through the const accessors. It implements two interfaces. QueryInterface, AddRef and Release
 * are overridden once here and forward to HostObject, so both interfaces share one reference
 * count.
 */
#pragma once

#include "AAX_IACFCollection.h"
#include "HostEffectDescriptor.h"
#include "HostObject.h"
#include "HostPropertyMap.h"
#include "HostRef.h"
#include "IACFPluginDefinition.h"

#include <string>
#include <vector>

// The host's record of the plug-in's description. Once the description is
// complete it also answers as the plug-in definition.
class HostCollection : public HostObject<AAX_IACFCollection>, public IACFPluginDefinition
{
public:
    // One accepted AddEffect call: the id as given and the descriptor it named.
    struct Effect
    {
        std::string id;
        HostRef<HostEffectDescriptor> descriptor;
    };

    // `answersPluginDefinition`: whether it answers IID_IACFPluginDefinition.
    explicit HostCollection (int version = 1, bool answersPluginDefinition = true);

    int32_t QueryInterface (const _acfUID& iid, void** out) override;
    uint32_t AddRef() override { return HostObject::AddRef(); }
    uint32_t Release() override { return HostObject::Release(); }

    AAX_Result ReservedSlot1() override;
    AAX_Result ReservedSlot2() override;
    AAX_Result ReservedSlot3() override;
    AAX_Result ReservedSlot4() override;
    AAX_Result AddEffect (const char* effectID, IACFUnknown* effectDescriptor) override;
    AAX_Result SetManufacturerName (const char* name) override;
    AAX_Result AddPackageName (const char* name) override;
    AAX_Result SetPackageVersion (uint32_t version) override;
    AAX_Result SetProperties (IACFUnknown* propertyMap) override;

    const std::vector<Effect>& Effects() const { return mEffects; }
    const std::string& ManufacturerName() const { return mManufacturerName; }
    const std::vector<std::string>& PackageNames() const { return mPackageNames; }
    uint32_t PackageVersion() const { return mPackageVersion; }

private:
    // Fixed at construction; decides whether QueryInterface hands out the plug-in definition.
    const bool mAnswersPluginDefinition;
    std::vector<Effect> mEffects;
    std::string mManufacturerName;
    std::vector<std::string> mPackageNames;
    // Stays 0 until SetPackageVersion is called.
    uint32_t mPackageVersion = 0;
    // The collection-wide map from SetProperties, replaced by each call.
    HostRef<HostPropertyMap> mProperties;
};

/*
 * Declares the descriptor the plug-in fills while it describes an effect. It offers read-only
 * accessors over everything stored and a lookup of procedures by ID.
 */
#pragma once

#include "AAX_IACFEffectDescriptor.h"
#include "HostComponentDescriptor.h"
#include "HostObject.h"
#include "HostPropertyMap.h"
#include "HostRef.h"

#include <string>
#include <vector>

// The host's record of one effect: names, categories, factory procedures,
// properties and processing components.
class HostEffectDescriptor final : public HostObject<AAX_IACFEffectDescriptor_V2>
{
public:
    // One registered factory procedure, with the ID it was registered under.
    struct ProcPtr
    {
        // The procedure exactly as the plug-in passed it; it may be null.
        void* proc;
        // A copy of the ID text, so the plug-in's pointer need not stay valid.
        std::string id;
    };

    explicit HostEffectDescriptor (int version = 2);

    AAX_Result AddComponent (IACFUnknown* componentDescriptor) override;
    AAX_Result AddName (const char* name) override;
    AAX_Result AddCategory (uint32_t category) override;
    AAX_Result AddCategoryBypassParameter (uint32_t category, AAX_CParamID parameterID) override;
    AAX_Result AddProcPtr (void* procPtr, AAX_CProcPtrID procID) override;
    AAX_Result SetProperties (IACFUnknown* propertyMap) override;
    AAX_Result AddResourceInfo (AAX_EResourceType type, const char* info) override;
    AAX_Result AddMeterDescription (AAX_CTypeID meterID, const char* name, IACFUnknown* propertyMap) override;
    AAX_Result AddControlMIDINode (AAX_CTypeID nodeID, AAX_EMIDINodeType nodeType, const char* nodeName,
                                   uint32_t channelMask) override;

    const std::vector<std::string>& Names() const { return mNames; }
    const std::vector<uint32_t>& Categories() const { return mCategories; }
    const std::vector<ProcPtr>& ProcPtrs() const { return mProcPtrs; }
    // Components in the order they were added; HostEffectInstance chooses its processing component
    // from these.
    const std::vector<HostRef<HostComponentDescriptor>>& Components() const { return mComponents; }
    // Empty until SetProperties is given a map that resolves to a HostPropertyMap.
    const HostRef<HostPropertyMap>& Properties() const { return mProperties; }

    // The procedure registered under `procID`, null when there is none.
    void* FindProcPtr (const std::string& procID) const;

private:
    std::vector<std::string> mNames;
    std::vector<uint32_t> mCategories;
    // May hold duplicate IDs; FindProcPtr returns the first.
    std::vector<ProcPtr> mProcPtrs;
    std::vector<HostRef<HostComponentDescriptor>> mComponents;
    HostRef<HostPropertyMap> mProperties;
};

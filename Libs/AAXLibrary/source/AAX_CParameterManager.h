#pragma once

#include "AAX_IParameter.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class AAX_IAutomationDelegate;

// Owns the parameters of one effect instance, in the order the host indexes
// them and by ID, and hands each the instance's automation delegate.
class AAX_CParameterManager
{
public:
    AAX_CParameterManager() = default;
    ~AAX_CParameterManager();

    AAX_CParameterManager (const AAX_CParameterManager&) = delete;
    AAX_CParameterManager& operator= (const AAX_CParameterManager&) = delete;

    // The delegate for parameters added from now on.
    void Initialize (AAX_IAutomationDelegate* automationDelegate);

    int32_t NumParameters() const;

    // Takes ownership, unless the parameter is null or its ID is already
    // taken: then nothing happens and the caller keeps it.
    void AddParameter (AAX_IParameter* parameter);

    // Deletes every parameter (each unregisters itself from its delegate).
    void RemoveAllParameters();

    AAX_IParameter* GetParameterByID (AAX_CParamID identifier);
    const AAX_IParameter* GetParameterByID (AAX_CParamID identifier) const;

    // The position of the parameter with that ID, or -1.
    int32_t ControlIndexFromID (AAX_CParamID identifier) const;

    // Null for an index outside 0 .. NumParameters() - 1.
    AAX_IParameter* GetParameter (int32_t index);
    const AAX_IParameter* GetParameter (int32_t index) const;

private:
    AAX_IAutomationDelegate* mAutomationDelegate = nullptr;
    std::vector<AAX_IParameter*> mParameters;
    std::map<std::string, AAX_IParameter*> mParametersByID;
};

/*
 * Keeps the parameters in a vector for the host's index order and a map for ID lookup.
 * AddParameter keeps the two in step. RemoveAllParameters, which the destructor also runs, deletes
 * every owned parameter. Lookups by index or ID answer null on a miss. Initialize must come before
 * AddParameter: parameters are handed the delegate only when they are added.
 */
#include "AAX_CParameterManager.h"

#include <limits>
#include <string_view>
#include <utility>

AAX_CParameterManager::~AAX_CParameterManager()
{
    RemoveAllParameters();
}

void AAX_CParameterManager::Initialize (AAX_IAutomationDelegate* automationDelegate)
{
    mAutomationDelegate = automationDelegate;
}

int32_t AAX_CParameterManager::NumParameters() const
{
    return int32_t (mParameters.size());
}

void AAX_CParameterManager::AddParameter (AAX_IParameter* parameter)
{
    if (parameter == nullptr)
        return;

    // Indices are int32 for the host; one more would not be reachable.
    if (mParameters.size() >= size_t (std::numeric_limits<int32_t>::max()))
        return;

    const std::string identifier = parameter->Identifier();
    if (mParametersByID.count (identifier) != 0)
        return;

    // Handing over the delegate registers the parameter with it before the parameter is stored.
    parameter->SetAutomationDelegate (mAutomationDelegate);
    mParameters.push_back (parameter);
    mParametersByID.emplace (identifier, parameter);
}

void AAX_CParameterManager::RemoveAllParameters()
{
    for (auto* parameter : mParameters)
        delete parameter;

    mParameters.clear();
    mParametersByID.clear();
}

AAX_IParameter* AAX_CParameterManager::GetParameterByID (AAX_CParamID identifier)
{
    // Forwards to the const overload, so the lookup logic exists once.
    return const_cast<AAX_IParameter*> (std::as_const (*this).GetParameterByID (identifier));
}

const AAX_IParameter* AAX_CParameterManager::GetParameterByID (AAX_CParamID identifier) const
{
    if (identifier == nullptr)
        return nullptr;

    const auto found = mParametersByID.find (identifier);
    return found != mParametersByID.end() ? found->second : nullptr;
}

int32_t AAX_CParameterManager::ControlIndexFromID (AAX_CParamID identifier) const
{
    if (identifier == nullptr)
        return -1;

    // A linear scan comparing the text of each ID; the map holds no indices.
    for (size_t i = 0; i < mParameters.size(); ++i)
        if (std::string_view (mParameters[i]->Identifier()) == identifier)
            return int32_t (i);

    return -1;
}

AAX_IParameter* AAX_CParameterManager::GetParameter (int32_t index)
{
    return const_cast<AAX_IParameter*> (std::as_const (*this).GetParameter (index));
}

const AAX_IParameter* AAX_CParameterManager::GetParameter (int32_t index) const
{
    if (index < 0 || size_t (index) >= mParameters.size())
        return nullptr;

    return mParameters[size_t (index)];
}

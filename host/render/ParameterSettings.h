#pragma once

#include "HostEffectInstance.h"

#include <string>
#include <utility>
#include <vector>

// Sets each parameter by its ID from a value in the parameter's own units,
// through the plug-in's own text conversion, as a host does when a user
// types a value. Throws std::invalid_argument for an unknown ID or a value
// the parameter cannot take, saying which IDs and values there are.
void ApplySettings (HostEffectInstance& instance, const std::vector<std::pair<std::string, std::string>>& settings);

// "ID = value text" for each parameter but the master bypass, in index order.
std::vector<std::string> DescribeParameters (const HostEffectInstance& instance);

// Whether the instance's master bypass is on; false without one.
bool IsBypassed (const HostEffectInstance& instance);

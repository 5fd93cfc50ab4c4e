#pragma once

#include "HostEffectInstance.h"

#include <string>
#include <utility>
#include <vector>

// Sets each parameter, named by its ID or by the caption of its knob in the
// editor (in any case), from a value in the parameter's own units, through
// the plug-in's own text conversion, as a host does when a user types a
// value. Throws std::invalid_argument for an unknown name or a value the
// parameter cannot take, saying which parameters and values there are.
void ApplySettings (HostEffectInstance& instance, const std::vector<std::pair<std::string, std::string>>& settings);

// A line for each parameter, in index order: its ID, its knob's caption,
// its range with its unit, and its default.
std::string ParameterListing (const HostEffectInstance& instance);

// "ID = value text" for each parameter but the master bypass, in index order.
std::vector<std::string> DescribeParameters (const HostEffectInstance& instance);

// Whether the instance's master bypass is on; false without one.
bool IsBypassed (const HostEffectInstance& instance);

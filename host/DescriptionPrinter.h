#pragma once

#include "HostCollection.h"

#include <ostream>

// Writes the description a plug-in gave, as this host received it: the
// package, then each effect with its names, categories, procedures and
// processing components with their properties.
void PrintDescription (std::ostream& out, const HostCollection& collection);

// A property as its name and value, such as "InputStemFormat: stereo".
std::string PropertyText (int32_t property, AAX_CPropertyValue value);

#pragma once

#include <cstdint>

// Property IDs of the description's property maps. Every property lies in
// the range AAX_eProperty_MinProp to AAX_eProperty_MaxProp.
enum AAX_EProperty : int32_t
{
    AAX_eProperty_NoProperty = 0,

    AAX_eProperty_MinProp = 10,
    AAX_eProperty_ManufacturerID = 10,   // four-character code
    AAX_eProperty_ProductID = 11,        // four-character code
    AAX_eProperty_PlugInID_Native = 12,  // four-character code, one per processing component
    AAX_eProperty_InputStemFormat = 20,  // AAX_EStemFormat
    AAX_eProperty_OutputStemFormat = 21, // AAX_EStemFormat
    AAX_eProperty_CanBypass = 30,        // 0 or 1
    AAX_eProperty_MaxProp = 401
};

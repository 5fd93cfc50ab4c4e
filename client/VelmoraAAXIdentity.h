#pragma once

#include "AAX_Types.h"

// How Velmora presents itself to an AAX host.
namespace VelmoraAAX
{
inline constexpr const char* effectID = "com.tamsel.velmora";
inline constexpr const char* name = "Velmora"; // the effect's display name and the package name
inline constexpr const char* manufacturerName = "Tamsel";
inline constexpr uint32_t category = 8;
inline constexpr AAX_CTypeID manufacturerID = AAX_FourCharCode ("Manu");
inline constexpr AAX_CTypeID productID = AAX_FourCharCode ("Vlmr");
inline constexpr uint32_t packageVersion = 0x10000; // 1.0.0

// Each processing component has an ID of its own: 'Vl' and the input and
// output channel counts, such as 'Vl22' for stereo in and out.
constexpr AAX_CTypeID plugInIDFor (int inputChannels, int outputChannels)
{
    return (AAX_FourCharCode ("Vl00") & 0xFFFF0000u) | (uint32_t ('0' + inputChannels) << 8)
         | uint32_t ('0' + outputChannels);
}
} // namespace VelmoraAAX

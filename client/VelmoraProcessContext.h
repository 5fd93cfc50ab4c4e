#pragma once

#include "AAX_Types.h"

#include <cstddef>

class VelmoraEffectParameters;

// What the host hands the processing procedure for one instance: one pointer
// per field, at the field indices the description gives.
struct VelmoraProcessContext
{
    float* const* inputChannels;  // audio in
    float* const* outputChannels; // audio out
    const int32_t* bufferLength;  // samples in this block
    const int32_t* bypass;        // data-in port of the master bypass packet: 0 or 1
    VelmoraEffectParameters* const* instance; // private data: the instance this context belongs to
};

// The field index of a member of the context.
constexpr AAX_CFieldIndex VelmoraContextField (size_t offsetOfMember)
{
    return static_cast<AAX_CFieldIndex> (offsetOfMember / sizeof (void*));
}

namespace VelmoraContextFields
{
inline constexpr AAX_CFieldIndex inputChannels = VelmoraContextField (offsetof (VelmoraProcessContext, inputChannels));
inline constexpr AAX_CFieldIndex outputChannels = VelmoraContextField (offsetof (VelmoraProcessContext, outputChannels));
inline constexpr AAX_CFieldIndex bufferLength = VelmoraContextField (offsetof (VelmoraProcessContext, bufferLength));
inline constexpr AAX_CFieldIndex bypass = VelmoraContextField (offsetof (VelmoraProcessContext, bypass));
inline constexpr AAX_CFieldIndex instance = VelmoraContextField (offsetof (VelmoraProcessContext, instance));
} // namespace VelmoraContextFields

static_assert (VelmoraContextFields::bypass == 3, "the master bypass packet goes to port 3");

#pragma once

#include <cstdint>

// Every host call of the AAX layer answers a signed 32-bit result: 0 for
// success, anything else a failure unless said otherwise.
using AAX_Result = int32_t;

enum AAX_EResultCode : int32_t
{
    resultSuccess = 0,
    resultUnknownParameterID = -20001,  // no parameter with the given ID or index
    resultBadArgument = -20002,         // null output, or a value or text that does not convert
    resultNullObject = -20004,          // a needed object or host interface is missing
    resultBadChunkIndex = -20006,
    resultUnknownChunkID = -20007,
    resultChunkSizeMismatch = -20008,   // controls chunk size negative, zero or changed since reported
    resultUnsupported = -20009,         // not provided, or a newer host interface is missing
    resultNullHostUnknown = -20011,     // GUI initialised without a host unknown
    resultBadStepCount = -20033,
    resultChunkParserFailure = -333,    // controls chunk data overflow or too short
    resultChunkNotPrepared = 20700,     // (positive) state chunk fetched without a size request on this thread

    // COM-style codes
    resultUnexpectedException = static_cast<int32_t> (0x8000FFFFu), // an exception reached an entry point
    resultNoInterface = static_cast<int32_t> (0x80000004u),         // QueryInterface for an interface not offered
    resultNullPointer = static_cast<int32_t> (0x80000005u)          // thrown when a null host interface is used
};

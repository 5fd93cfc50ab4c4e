#pragma once

#include "AAX_Result.h"
#include "AAX_Types.h"

class AAX_CPacket;

// Fills a packet with the payload for the parameter it was registered under.
class AAX_IPacketHandler
{
public:
    virtual ~AAX_IPacketHandler() = default;
    virtual AAX_IPacketHandler* Clone() const = 0; // owned by the caller
    virtual AAX_Result Call (AAX_CParamID parameterID, AAX_CPacket& packet) const = 0;
};

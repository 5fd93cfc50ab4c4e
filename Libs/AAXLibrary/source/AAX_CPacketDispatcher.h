#pragma once

#include "AAX_CMutex.h"
#include "AAX_CPacket.h"
#include "AAX_IPacketHandler.h"
#include "AAX_Result.h"
#include "AAX_Types.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

class AAX_IController;
class AAX_IEffectParameters;

// Keeps, per parameter ID, which port's packet to refresh and which handler
// fills it. A change marks the ID's packets dirty; Dispatch() fills and posts
// each dirty packet to the host once. Changes and dispatching may come from
// different host threads; the mutex serialises them.
class AAX_CPacketDispatcher
{
public:
    AAX_CPacketDispatcher() = default;
    ~AAX_CPacketDispatcher();

    AAX_CPacketDispatcher (const AAX_CPacketDispatcher&) = delete;
    AAX_CPacketDispatcher& operator= (const AAX_CPacketDispatcher&) = delete;

    // Neither is owned. Without a controller nothing is posted.
    void Initialize (AAX_IController* controller, AAX_IEffectParameters* effectParameters);

    // Adds a copy of the handler for the ID on the port's packet (made
    // dirty when new). A negative port, null ID or null handler is refused
    // with resultBadArgument.
    AAX_Result RegisterPacket (AAX_CParamID parameterID, AAX_CFieldIndex port, const AAX_IPacketHandler* handler);

    AAX_Result SetDirty (AAX_CParamID parameterID, bool dirty = true);

    // Fills and posts every dirty packet, clearing it whatever the outcome;
    // answers the last post's result (0 when nothing was posted).
    AAX_Result Dispatch();

    // The standard handler: the parameter's value as a 4-byte bool (0 or 1),
    // float or int32, or an 8-byte double, in host byte order.
    AAX_Result GenerateSingleValuePacket (AAX_CParamID parameterID, AAX_CPacket& packet);

private:
    using Registration = std::pair<AAX_CPacket*, std::unique_ptr<AAX_IPacketHandler>>;

    std::map<AAX_CFieldIndex, std::unique_ptr<AAX_CPacket>> mPackets;
    std::multimap<std::string, Registration> mHandlers; // entries of one ID in registration order
    AAX_IController* mController = nullptr;
    AAX_IEffectParameters* mEffectParameters = nullptr;
    AAX_CMutex mMutex;
};

/*
 * Routes parameter changes to packets that the host reads. A registration ties an ID to a port's
 * shared packet and a cloned handler. SetDirty marks an ID's packets, and Dispatch has each dirty
 * packet's handler fill it, then posts it through the controller. Every map access happens under
 * an owner-aware mutex, so a handler that re-enters on the same thread does not deadlock.
 */
#include "AAX_CPacketDispatcher.h"

#include "AAX_IController.h"
#include "AAX_IEffectParameters.h"
#include "AAX_IParameter.h"

#include <cstring>

namespace
{
// Holds the dispatcher's mutex for a scope when this thread did not hold it
// already; a nested hold on the same thread neither blocks nor releases.
class ScopedOwnerLock
{
public:
    // mLocked records whether this scope took the mutex. A false from Lock, on re-entry or when
    // the mutex could not be made, means the destructor must not unlock.
    explicit ScopedOwnerLock (AAX_CMutex& mutex) : mMutex (mutex), mLocked (mutex.Lock()) {}
    ~ScopedOwnerLock()
    {
        if (mLocked)
            mMutex.Unlock();
    }

    ScopedOwnerLock (const ScopedOwnerLock&) = delete;
    ScopedOwnerLock& operator= (const ScopedOwnerLock&) = delete;

private:
    AAX_CMutex& mMutex;
    const bool mLocked;
};

template <typename Value>
void writePayload (AAX_CPacket& packet, Value value)
{
    // Sizes the packet to the value's exact byte count and copies its raw bytes, so the payload
    // size follows the type written: 4 bytes for float or int32, 8 for double.
    std::memcpy (packet.GetPtr (sizeof (value)), &value, sizeof (value));
}
} // namespace

AAX_CPacketDispatcher::~AAX_CPacketDispatcher()
{
    const ScopedOwnerLock lock (mMutex);
    mHandlers.clear();
    mPackets.clear();
}

void AAX_CPacketDispatcher::Initialize (AAX_IController* controller, AAX_IEffectParameters* effectParameters)
{
    mController = controller;
    mEffectParameters = effectParameters;
}

AAX_Result AAX_CPacketDispatcher::RegisterPacket (AAX_CParamID parameterID, AAX_CFieldIndex port,
                                                  const AAX_IPacketHandler* handler)
{
    if (parameterID == nullptr || port < 0 || handler == nullptr)
        return resultBadArgument;

    const ScopedOwnerLock lock (mMutex);

    // Several IDs naming one port share one packet; the first registration creates it, and a new
    // packet starts dirty.
    auto& packet = mPackets[port];
    if (packet == nullptr)
        packet = std::make_unique<AAX_CPacket> (port);

    // The multimap keeps duplicates, so registering the same ID and port twice adds a second
    // handler on that packet.
    mHandlers.emplace (parameterID, Registration { packet.get(), std::unique_ptr<AAX_IPacketHandler> (handler->Clone()) });
    return resultSuccess;
}

AAX_Result AAX_CPacketDispatcher::SetDirty (AAX_CParamID parameterID, bool dirty)
{
    if (parameterID == nullptr)
        return resultSuccess;

    const ScopedOwnerLock lock (mMutex);

    const auto [first, last] = mHandlers.equal_range (parameterID);
    for (auto entry = first; entry != last; ++entry)
        entry->second.first->SetDirty (dirty);

    return resultSuccess;
}

AAX_Result AAX_CPacketDispatcher::Dispatch()
{
    // Checked without the lock; without a controller, dirty packets stay dirty for a later call.
    if (mController == nullptr)
        return resultSuccess;

    const ScopedOwnerLock lock (mMutex);

    AAX_Result result = resultSuccess;
    for (auto& [parameterID, registration] : mHandlers)
    {
        auto& [packet, handler] = registration;
        if (! packet->IsDirty())
            continue;

        // Cleared whatever the outcome, so that a packet shared by several IDs
        // goes out once; cleared before the post, so that a change the host
        // makes from inside PostPacket marks it again instead of being lost.
        const bool filled = handler->Call (parameterID.c_str(), *packet) == resultSuccess;
        packet->SetDirty (false);

        if (filled)
            result = mController->PostPacket (packet->GetID(), packet->GetPayload(), packet->GetSize());
    }

    return result;
}

AAX_Result AAX_CPacketDispatcher::GenerateSingleValuePacket (AAX_CParamID parameterID, AAX_CPacket& packet)
{
    if (mEffectParameters == nullptr)
        return resultNullObject;

    AAX_IParameter* parameter = nullptr;
    if (mEffectParameters->GetParameter (parameterID, &parameter) != resultSuccess || parameter == nullptr)
        return resultNullObject;

    bool boolValue = false;
    float floatValue = 0.0f;
    int32_t intValue = 0;
    double doubleValue = 0.0;

    // The first getter that accepts the parameter's type decides the layout; a bool goes out as a
    // 4-byte 0 or 1.
    if (parameter->GetValueAsBool (&boolValue))
        writePayload (packet, int32_t (boolValue ? 1 : 0));
    else if (parameter->GetValueAsFloat (&floatValue))
        writePayload (packet, floatValue);
    else if (parameter->GetValueAsInt32 (&intValue))
        writePayload (packet, intValue);
    else if (parameter->GetValueAsDouble (&doubleValue))
        writePayload (packet, doubleValue);
    else
        return resultNullObject;

    return resultSuccess;
}

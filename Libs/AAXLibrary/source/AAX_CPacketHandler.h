#pragma once

#include "AAX_IPacketHandler.h"

// A packet handler that calls a member function of a target object: the one
// taking the parameter ID and the packet when it is set, else the one taking
// the packet alone. With neither (or no target) a call answers resultNullObject.
template <class Target>
class AAX_CPacketHandler : public AAX_IPacketHandler
{
public:
    using CallbackWithID = AAX_Result (Target::*) (AAX_CParamID, AAX_CPacket&);
    using Callback = AAX_Result (Target::*) (AAX_CPacket&);

    AAX_CPacketHandler (Target* target, CallbackWithID callbackWithID)
        : mTarget (target), mCallbackWithID (callbackWithID) {}

    AAX_CPacketHandler (Target* target, Callback callback)
        : mTarget (target), mCallback (callback) {}

    AAX_CPacketHandler* Clone() const override { return new AAX_CPacketHandler (*this); }

    AAX_Result Call (AAX_CParamID parameterID, AAX_CPacket& packet) const override
    {
        if (mTarget != nullptr && mCallbackWithID != nullptr)
            return (mTarget->*mCallbackWithID) (parameterID, packet);

        if (mTarget != nullptr && mCallback != nullptr)
            return (mTarget->*mCallback) (packet);

        return resultNullObject;
    }

private:
    Target* mTarget;
    CallbackWithID mCallbackWithID = nullptr;
    Callback mCallback = nullptr;
};

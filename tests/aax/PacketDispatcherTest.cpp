/*
 * Tests a dispatcher that links parameter IDs to ports, marks their packets dirty, and on each
 * Dispatch fills the dirty packets through registered handlers and posts them to a controller. The
 * fixture builds a controller that records posts and an effect whose only working call is a
 * parameter lookup. It adds a bypass and a gain parameter, then initializes the dispatcher with
 * both, so every test registers only after Initialize. Each test registers handlers, changes
 * values, calls SetDirty and dispatches. It then drains the controller with take, so each check
 * sees only the new posts. Expected payloads are built with bytesOf, which gives a value's raw
 * bytes in host order.
 */
#include "AAX_CBinaryDisplayDelegate.h"
#include "AAX_CBinaryTaperDelegate.h"
#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CPacketDispatcher.h"
#include "AAX_CPacketHandler.h"
#include "AAX_CParameter.h"
#include "AAX_CParameterManager.h"
#include "AAX_IController.h"
#include "AAX_IEffectParameters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// One post as the controller received it: the port and a copy of the payload bytes. operator==
// lets a whole vector of posts be compared in a single EXPECT_EQ.
struct PostedPacket
{
    AAX_CFieldIndex port;
    Bytes payload;
    bool operator== (const PostedPacket& other) const { return port == other.port && payload == other.payload; }
};

// Lets googletest print a failing post as its port followed by each byte in decimal, rather than
// as raw characters.
void PrintTo (const PostedPacket& packet, std::ostream* out)
{
    *out << "port " << packet.port << ":";
    for (const auto byte : packet.payload)
        *out << " " << int (byte);
}

// Copies the object representation of value, so the result is in host byte order and as long as
// the type. For example, bytesOf(int32_t(1)) gives four bytes and bytesOf(2.5) gives eight.
template <typename Value>
Bytes bytesOf (Value value)
{
    Bytes bytes (sizeof (value));
    std::memcpy (bytes.data(), &value, sizeof (value));
    return bytes;
}

// A controller that keeps the packets posted to it; everything else is unsupported.
class PacketRecordingController : public AAX_IController
{
public:
    // Every post since the last take, in call order.
    std::vector<PostedPacket> posted;
    // Returned by every PostPacket, so a test can make posting fail and check what Dispatch
    // reports.
    AAX_Result postResult = resultSuccess;
    // Runs inside PostPacket after the post is recorded, so a test can act while the dispatcher is
    // still posting. It stays set until something clears it.
    std::function<void()> whilePosting;

    AAX_Result PostPacket (AAX_CFieldIndex port, const void* payload, uint32_t size) override
    {
        // Copies size bytes at once, so the record does not depend on the caller's buffer after
        // the call returns.
        const auto* bytes = static_cast<const uint8_t*> (payload);
        posted.push_back ({ port, Bytes (bytes, bytes + size) });
        // The post is stored before the callback runs, so a post made from inside the callback
        // lands after this one in posted.
        if (whilePosting)
            whilePosting();
        return postResult;
    }

    // Hands back the recorded posts and leaves the list empty, so each expectation covers only
    // what happened since the previous take.
    std::vector<PostedPacket> take()
    {
        std::vector<PostedPacket> taken;
        taken.swap (posted);
        return taken;
    }

    // The remaining controller calls are not used by these tests, and each answers
    // resultUnsupported.
    AAX_Result GetEffectID (AAX_IString*) const override { return resultUnsupported; }
    AAX_Result GetSampleRate (float*) const override { return resultUnsupported; }
    AAX_Result GetInputStemFormat (AAX_EStemFormat*) const override { return resultUnsupported; }
    AAX_Result GetOutputStemFormat (AAX_EStemFormat*) const override { return resultUnsupported; }
    AAX_Result GetSignalLatency (int32_t*) const override { return resultUnsupported; }
    AAX_Result GetCycleCount (AAX_EProperty, int32_t*) const override { return resultUnsupported; }
    AAX_Result GetTODLocation (int64_t*) const override { return resultUnsupported; }
    AAX_Result SetSignalLatency (int32_t) override { return resultUnsupported; }
    AAX_Result SetCycleCount (AAX_EProperty*, int32_t*, int32_t) override { return resultUnsupported; }
    AAX_Result SendNotification (AAX_CTypeID, const void*, uint32_t) override { return resultUnsupported; }
    AAX_Result GetCurrentMeterValue (AAX_CTypeID, float*) const override { return resultUnsupported; }
    AAX_Result GetMeterPeakValue (AAX_CTypeID, float*) const override { return resultUnsupported; }
    AAX_Result ClearMeterPeakValue (AAX_CTypeID) const override { return resultUnsupported; }
    AAX_Result GetMeterCount (uint32_t*) const override { return resultUnsupported; }
    AAX_Result GetMeterClipped (AAX_CTypeID, AAX_CBoolean*) const override { return resultUnsupported; }
    AAX_Result ClearMeterClipped (AAX_CTypeID) const override { return resultUnsupported; }
    AAX_Result GetNextMIDIPacket (AAX_CFieldIndex*, AAX_CMidiPacket*) override { return resultUnsupported; }
    AAX_Result GetHybridSignalLatency (int32_t*) const override { return resultUnsupported; }
    AAX_Result GetCurrentAutomationTimestamp (int64_t*) const override { return resultUnsupported; }
    AAX_Result GetHostName (AAX_IString*) const override { return resultUnsupported; }
    AAX_Result GetPlugInTargetPlatform (AAX_CTargetPlatform*) const override { return resultUnsupported; }
    AAX_Result GetIsAudioSuite (AAX_CBoolean*) const override { return resultUnsupported; }
};

// Effect parameters that answer only GetParameter, from a parameter manager.
class ParameterLookupEffect : public AAX_IEffectParameters
{
public:
    // Owns the parameters that the dispatcher reads; the fixture and the tests add to it.
    AAX_CParameterManager parameters;

    // Writes the lookup result even when it is null, and turns a miss, including a null ID, into
    // resultUnknownParameterID.
    AAX_Result GetParameter (AAX_CParamID id, AAX_IParameter** parameter) override
    {
        *parameter = parameters.GetParameterByID (id);
        return *parameter != nullptr ? resultSuccess : resultUnknownParameterID;
    }

    // Every other effect call answers resultUnsupported.
    AAX_Result Initialize (IACFUnknown*) override { return resultUnsupported; }
    AAX_Result Uninitialize() override { return resultUnsupported; }
    AAX_Result NotificationReceived (AAX_CTypeID, const void*, uint32_t) override { return resultUnsupported; }
    AAX_Result GetNumberOfParameters (int32_t*) const override { return resultUnsupported; }
    AAX_Result GetMasterBypassParameter (AAX_IString*) const override { return resultUnsupported; }
    AAX_Result GetParameterIsAutomatable (AAX_CParamID, AAX_CBoolean*) const override { return resultUnsupported; }
    AAX_Result GetParameterNumberOfSteps (AAX_CParamID, int32_t*) const override { return resultUnsupported; }
    AAX_Result GetParameterName (AAX_CParamID, AAX_IString*) const override { return resultUnsupported; }
    AAX_Result GetParameterNameOfLength (AAX_CParamID, AAX_IString*, int32_t) const override { return resultUnsupported; }
    AAX_Result GetParameterDefaultNormalizedValue (AAX_CParamID, double*) const override { return resultUnsupported; }
    AAX_Result SetParameterDefaultNormalizedValue (AAX_CParamID, double) override { return resultUnsupported; }
    AAX_Result GetParameterType (AAX_CParamID, AAX_EParameterType*) const override { return resultUnsupported; }
    AAX_Result GetParameterOrientation (AAX_CParamID, AAX_EParameterOrientation*) const override { return resultUnsupported; }
    AAX_Result GetParameterIndex (AAX_CParamID, int32_t*) const override { return resultUnsupported; }
    AAX_Result GetParameterIDFromIndex (int32_t, AAX_IString*) const override { return resultUnsupported; }
    AAX_Result GetParameterValueInfo (AAX_CParamID, int32_t, int32_t*) const override { return resultUnsupported; }
    AAX_Result GetParameterValueFromString (AAX_CParamID, double*, const AAX_IString&) const override { return resultUnsupported; }
    AAX_Result GetParameterStringFromValue (AAX_CParamID, double, AAX_IString*, int32_t) const override { return resultUnsupported; }
    AAX_Result GetParameterValueString (AAX_CParamID, AAX_IString*, int32_t) const override { return resultUnsupported; }
    AAX_Result GetParameterNormalizedValue (AAX_CParamID, double*) const override { return resultUnsupported; }
    AAX_Result SetParameterNormalizedValue (AAX_CParamID, double) override { return resultUnsupported; }
    AAX_Result SetParameterNormalizedRelative (AAX_CParamID, double) override { return resultUnsupported; }
    AAX_Result TouchParameter (AAX_CParamID) override { return resultUnsupported; }
    AAX_Result ReleaseParameter (AAX_CParamID) override { return resultUnsupported; }
    AAX_Result UpdateParameterTouch (AAX_CParamID, AAX_CBoolean) override { return resultUnsupported; }
    AAX_Result UpdateParameterNormalizedValue (AAX_CParamID, double, AAX_EUpdateSource) override { return resultUnsupported; }
    AAX_Result UpdateParameterNormalizedRelative (AAX_CParamID, double) override { return resultUnsupported; }
    AAX_Result GenerateCoefficients() override { return resultUnsupported; }
    AAX_Result ResetFieldData (AAX_CFieldIndex, void*, uint32_t) const override { return resultUnsupported; }
    AAX_Result GetNumberOfChunks (int32_t*) const override { return resultUnsupported; }
    AAX_Result GetChunkIDFromIndex (int32_t, AAX_CTypeID*) const override { return resultUnsupported; }
    AAX_Result GetChunkSize (AAX_CTypeID, uint32_t*) const override { return resultUnsupported; }
    AAX_Result GetChunk (AAX_CTypeID, AAX_SPlugInChunk*) const override { return resultUnsupported; }
    AAX_Result SetChunk (AAX_CTypeID, const AAX_SPlugInChunk*) override { return resultUnsupported; }
    AAX_Result CompareActiveChunk (const AAX_SPlugInChunk*, AAX_CBoolean*) const override { return resultUnsupported; }
    AAX_Result GetNumberOfChanges (int32_t*) const override { return resultUnsupported; }
    AAX_Result TimerWakeup() override { return resultUnsupported; }
    AAX_Result GetCurveData (AAX_CTypeID, const float*, uint32_t, float*) const override { return resultUnsupported; }
    AAX_Result GetCustomData (AAX_CTypeID, uint32_t, void*, uint32_t*) const override { return resultUnsupported; }
    AAX_Result SetCustomData (AAX_CTypeID, uint32_t, const void*) override { return resultUnsupported; }
    AAX_Result DoMIDITransfers() override { return resultUnsupported; }
    AAX_Result RenderAudio_Hybrid (AAX_SHybridRenderInfo*) override { return resultUnsupported; }
    AAX_Result UpdateMIDINodes (AAX_CFieldIndex, AAX_CMidiPacket&) override { return resultUnsupported; }
    AAX_Result UpdateControlMIDINodes (AAX_CTypeID, AAX_CMidiPacket&) override { return resultUnsupported; }
    AAX_Result GetCurveDataMeterIds (AAX_CTypeID, uint32_t*, uint32_t*) const override { return resultUnsupported; }
    AAX_Result GetCurveDataDisplayRange (AAX_CTypeID, float*, float*, float*, float*) const override { return resultUnsupported; }
};

// A float parameter that presents its value as another type, for the
// payload forms no parameter of this plug-in uses.
class ReinterpretedParameter : public AAX_CParameter<float>
{
public:
    // Chooses which of the int32 and double accessors answers. The other one, and GetValueAsFloat,
    // refuse.
    enum class As { int32, float64 };

    // The taper spans -1000 to 1000, so values such as -7 are not clamped by it the way a 0 to 1
    // taper would clamp them.
    ReinterpretedParameter (const char* id, As as, float value)
        : AAX_CParameter<float> (id, AAX_CString (id), value, AAX_CLinearTaperDelegate<float, 0> (-1000.0f, 1000.0f),
                                 AAX_CNumberDisplayDelegate<float, 3u, 0u>(), true),
          mAs (as)
    {
    }

    // Refused, so the single-value packet for this parameter can only come from the int32 or
    // double accessor, which is what the payload test checks.
    bool GetValueAsFloat (float*) const override { return false; }

    // Truncates the stored float toward zero: -7.0f becomes -7.
    bool GetValueAsInt32 (int32_t* value) const override
    {
        if (mAs != As::int32)
            return false;
        *value = int32_t (realValue());
        return true;
    }

    // Widens the stored float to double: 2.5f becomes exactly 2.5, so the result matches
    // bytesOf(2.5).
    bool GetValueAsDouble (double* value) const override
    {
        if (mAs != As::float64)
            return false;
        *value = realValue();
        return true;
    }

private:
    // Calls the base class's GetValueAsFloat by qualified name, bypassing the override above,
    // which always fails.
    float realValue() const
    {
        float real = 0;
        AAX_CParameter<float>::GetValueAsFloat (&real);
        return real;
    }

    As mAs;
};

using Handler = AAX_CPacketHandler<AAX_CPacketDispatcher>;

class PacketDispatcherTest : public testing::Test
{
protected:
    // Adds the bypass first and gain second, then initializes the dispatcher. The bypass starts
    // false and gain at 0.5; these are the values the first dispatches post.
    PacketDispatcherTest()
    {
        effect.parameters.AddParameter (new AAX_CParameter<bool> (cDefaultMasterBypassID, AAX_CString ("Master Bypass"), false,
                                                                  AAX_CBinaryTaperDelegate<bool>(),
                                                                  AAX_CBinaryDisplayDelegate<bool> ("bypass", "on"), true));
        effect.parameters.AddParameter (new AAX_CParameter<float> ("gain", AAX_CString ("Gain"), 0.5f,
                                                                   AAX_CLinearTaperDelegate<float, 0>(),
                                                                   AAX_CNumberDisplayDelegate<float, 3u, 0u>(), true));
        dispatcher.Initialize (&controller, &effect);
    }

    // Dereferences the lookup without checking, so only IDs that the fixture or the test added may
    // be passed.
    AAX_IParameter& parameter (const char* id) { return *effect.parameters.GetParameterByID (id); }

    // Registers the dispatcher's own single-value generator for id on port and returns
    // RegisterPacket's result unchanged.
    AAX_Result registerSingleValue (const char* id, AAX_CFieldIndex port)
    {
        const Handler handler (&dispatcher, &AAX_CPacketDispatcher::GenerateSingleValuePacket);
        return dispatcher.RegisterPacket (id, port, &handler);
    }

    // Declared before the dispatcher, so the controller and the effect are destroyed after it.
    PacketRecordingController controller;
    ParameterLookupEffect effect;
    AAX_CPacketDispatcher dispatcher;
};
} // namespace

// The bypass is false when registered, so the first dispatch sends int32 zero. After it is set
// true and marked dirty, int32 one goes out. A third dispatch with no SetDirty sends nothing.
TEST_F (PacketDispatcherTest, PostsTheBypassOnPort3OncePerChange)
{
    ASSERT_EQ (registerSingleValue (cDefaultMasterBypassID, 3), resultSuccess);

    EXPECT_EQ (dispatcher.Dispatch(), resultSuccess);
    EXPECT_EQ (controller.take(), (std::vector<PostedPacket> { { 3, { 0, 0, 0, 0 } } })) << "a new packet starts dirty";

    parameter (cDefaultMasterBypassID).SetValueWithBool (true);
    EXPECT_EQ (dispatcher.SetDirty (cDefaultMasterBypassID), resultSuccess);
    EXPECT_EQ (dispatcher.Dispatch(), resultSuccess);
    EXPECT_EQ (controller.take(), (std::vector<PostedPacket> { { 3, bytesOf (int32_t (1)) } }));

    EXPECT_EQ (dispatcher.Dispatch(), resultSuccess);
    EXPECT_TRUE (controller.take().empty()) << "nothing changed since the last dispatch";
}

// Calls the generator directly, without registering, to check the payload each value type
// produces. Bypass comes out as int32, gain as float, count as int32 and time as double, each in
// native byte order.
TEST_F (PacketDispatcherTest, SingleValuePayloadsInHostByteOrder)
{
    effect.parameters.AddParameter (new ReinterpretedParameter ("count", ReinterpretedParameter::As::int32, -7.0f));
    effect.parameters.AddParameter (new ReinterpretedParameter ("time", ReinterpretedParameter::As::float64, 2.5f));
    parameter (cDefaultMasterBypassID).SetValueWithBool (true);

    struct Case { const char* id; Bytes payload; };
    const std::vector<Case> cases {
        { cDefaultMasterBypassID, bytesOf (int32_t (1)) },
        { "gain", bytesOf (0.5f) },
        { "count", bytesOf (int32_t (-7)) },
        { "time", bytesOf (2.5) },
    };

    for (const auto& c : cases)
    {
        // A fresh packet for each case, so the size compared is that case's payload alone.
        AAX_CPacket packet (0);
        EXPECT_EQ (dispatcher.GenerateSingleValuePacket (c.id, packet), resultSuccess) << c.id;
        EXPECT_EQ (Bytes (static_cast<const uint8_t*> (packet.GetPayload()),
                          static_cast<const uint8_t*> (packet.GetPayload()) + packet.GetSize()),
                   c.payload) << c.id;
    }

    // The first byte of uint16_t 1 is 1 only on a little-endian machine, so the byte-level check
    // runs there and is skipped elsewhere.
    if (bytesOf (uint16_t (1))[0] == 1)
    {
        EXPECT_EQ (bytesOf (0.5f), (Bytes { 0, 0, 0, 0x3F })) << "on this little-endian machine";
    }

    // An unknown ID returns resultNullObject and leaves the packet at size 0.
    AAX_CPacket untouched (0);
    EXPECT_EQ (dispatcher.GenerateSingleValuePacket ("unknown", untouched), resultNullObject);
    EXPECT_EQ (untouched.GetSize(), 0u);
}

// Both IDs share port 5. The bypass ID begins with an uppercase M, which sorts before gain in byte
// order, so the bypass entry's int32 zero is the one post. The gain entry then finds the packet
// already cleared.
TEST_F (PacketDispatcherTest, SharedPacketGoesOutOnceAndHandlersWithoutCallbackPostNothing)
{
    ASSERT_EQ (registerSingleValue ("gain", 5), resultSuccess);
    ASSERT_EQ (registerSingleValue (cDefaultMasterBypassID, 5), resultSuccess);

    EXPECT_EQ (dispatcher.Dispatch(), resultSuccess);
    EXPECT_EQ (controller.take(), (std::vector<PostedPacket> { { 5, { 0, 0, 0, 0 } } }))
        << "entries in ID order: the first fills and clears the shared packet";

    // A handler with a null callback. Its entry for "a" sorts before gain on port 6 and, per the
    // expectation below, clears the packet without filling it. Dispatch still returns success.
    const Handler noCallback (&dispatcher, Handler::CallbackWithID (nullptr));
    ASSERT_EQ (dispatcher.RegisterPacket ("a", 6, &noCallback), resultSuccess);
    ASSERT_EQ (registerSingleValue ("gain", 6), resultSuccess);

    EXPECT_EQ (dispatcher.Dispatch(), resultSuccess);
    EXPECT_TRUE (controller.take().empty()) << "the failed handler still cleared port 6's packet";
}

// A handler can wrap any object whose callback takes only the packet. The one-byte post shows that
// GetPtr(1) gave the payload a size of one, and the filler set that byte.
TEST_F (PacketDispatcherTest, PacketOnlyCallbacksAreCalledToo)
{
    struct Filler
    {
        AAX_Result fill (AAX_CPacket& packet)
        {
            *static_cast<uint8_t*> (packet.GetPtr (1)) = 0x5A;
            return resultSuccess;
        }
    } filler;

    const AAX_CPacketHandler<Filler> handler (&filler, &Filler::fill);
    ASSERT_EQ (dispatcher.RegisterPacket ("gain", 9, &handler), resultSuccess);
    dispatcher.Dispatch();
    EXPECT_EQ (controller.take(), (std::vector<PostedPacket> { { 9, { 0x5A } } }));
}

// Each malformed registration (negative port, null handler, null ID) is refused with
// resultBadArgument. Afterwards SetDirty succeeds for both known and unknown IDs, and the empty
// dispatch shows that no entry was kept.
TEST_F (PacketDispatcherTest, BadRegistrationsLeaveNothingToFollow)
{
    const Handler handler (&dispatcher, &AAX_CPacketDispatcher::GenerateSingleValuePacket);
    EXPECT_EQ (dispatcher.RegisterPacket ("gain", -1, &handler), resultBadArgument);
    EXPECT_EQ (dispatcher.RegisterPacket ("gain", 3, nullptr), resultBadArgument);
    EXPECT_EQ (dispatcher.RegisterPacket (nullptr, 3, &handler), resultBadArgument);

    EXPECT_EQ (dispatcher.SetDirty ("gain"), resultSuccess);
    EXPECT_EQ (dispatcher.SetDirty ("unregistered"), resultSuccess);
    EXPECT_EQ (dispatcher.Dispatch(), resultSuccess);
    EXPECT_TRUE (controller.take().empty());
}

// A failing post result reaches the caller of Dispatch, yet the packet counts as sent: the next
// dispatch posts nothing.
TEST_F (PacketDispatcherTest, PassesThePostResultBackAndClearsTheFlagAnyway)
{
    ASSERT_EQ (registerSingleValue ("gain", 4), resultSuccess);
    controller.postResult = -42;
    EXPECT_EQ (dispatcher.Dispatch(), -42);
    EXPECT_EQ (controller.take().size(), 1u);

    EXPECT_EQ (dispatcher.Dispatch(), resultSuccess);
    EXPECT_TRUE (controller.take().empty());
}

// With a null controller, Dispatch succeeds without posting and keeps the packet dirty, so the
// packet goes out once a controller is set again.
TEST_F (PacketDispatcherTest, WithoutAControllerNothingIsPostedAndPacketsStayDirty)
{
    ASSERT_EQ (registerSingleValue ("gain", 4), resultSuccess);
    dispatcher.Initialize (nullptr, &effect);
    EXPECT_EQ (dispatcher.Dispatch(), resultSuccess);

    dispatcher.Initialize (&controller, &effect);
    EXPECT_EQ (dispatcher.Dispatch(), resultSuccess);
    EXPECT_EQ (controller.take().size(), 1u);
}

// The callback clears itself first so that it runs once, then changes gain and calls SetDirty from
// inside PostPacket. The first post still carries 0.5, because it was filled before posting. The
// dirty mark set during the post outlives that dispatch, so 0.25 follows.
TEST_F (PacketDispatcherTest, AChangeMadeWhileAPacketIsPostedIsNeitherBlockedNorLost)
{
    ASSERT_EQ (registerSingleValue ("gain", 4), resultSuccess);
    controller.whilePosting = [this]
    {
        controller.whilePosting = nullptr;
        parameter ("gain").SetValueWithFloat (0.25f);
        EXPECT_EQ (dispatcher.SetDirty ("gain"), resultSuccess) << "the same thread re-enters the dispatcher";
    };

    dispatcher.Dispatch();
    EXPECT_EQ (controller.take(), (std::vector<PostedPacket> { { 4, bytesOf (0.5f) } }));

    dispatcher.Dispatch();
    EXPECT_EQ (controller.take(), (std::vector<PostedPacket> { { 4, bytesOf (0.25f) } }))
        << "the change made during the post goes out with the next dispatch";
}

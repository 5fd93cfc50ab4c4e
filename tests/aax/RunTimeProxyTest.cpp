/*
 * Tests the proxies that stand between a plug-in and the host objects of each interface. Each
 * proxy is built over a fake host object of a chosen version, or over null, and driven through the
 * tables below. The tables feed ExpectCallsAtHostVersion, which checks every call against the
 * host's version. The tests then pin down the outputs a getter leaves when the host cannot answer,
 * the reference counts a proxy takes and gives back, and the host-services proxy that is made
 * through a host component factory.
 */
#include "AAX_CString.h"
#include "AAX_VAutomationDelegate.h"
#include "AAX_VController.h"
#include "AAX_VHostServices.h"
#include "AAX_VTransport.h"
#include "AAX_VViewContainer.h"
#include "HostAutomationDelegate.h"
#include "HostComponentFactory.h"
#include "HostController.h"
#include "HostRef.h"
#include "HostServices.h"
#include "HostTransport.h"
#include "HostViewContainer.h"
#include "ProxyCallTable.h"

#include <cstring>

namespace
{
// Four bytes that PostPacket and SendNotification pass on; the expected log text writes them as
// hex pairs, "01 00 00 00".
const uint8_t payload[] = { 0x01, 0x00, 0x00, 0x00 };

// Each entry holds the text the call should log, a host version, a result and the call itself. The
// tests below show that a host at or above that version answers the call. A host below it, or no
// host, gives the listed result: resultNullObject for version-one calls and resultUnsupported for
// later ones.
std::vector<ProxyCall<AAX_VController>> controllerCalls()
{
    using C = AAX_VController;
    // The lambdas capture nothing, so their outputs must have static storage. Statics also keep
    // each address fixed for every call made through the table.
    static AAX_CString text;
    static float f;
    static int32_t i;
    static int64_t l;
    static uint32_t u;
    static AAX_CBoolean b;
    static AAX_EStemFormat stem;
    static AAX_CFieldIndex port;
    static AAX_CMidiPacket packet;
    // Static arrays, so the address in the expected SetCycleCount text is the same one the lambda
    // passes.
    static AAX_EProperty properties[] = { AAX_EProperty (5) };
    static int32_t cycles[] = { 100 };

    // SendNotification is listed at version 2 and gives resultUnsupported below it. Its log shows
    // the four characters "ASPv" packed with the first in the top byte: 0x41535076, which is
    // 1095979126.
    const auto N = resultNullObject, U = resultUnsupported;
    return {
        { "GetEffectID()", 1, N, [] (C& c) { return c.GetEffectID (&text); } },
        { "GetSampleRate()", 1, N, [] (C& c) { return c.GetSampleRate (&f); } },
        { "GetInputStemFormat()", 1, N, [] (C& c) { return c.GetInputStemFormat (&stem); } },
        { "GetOutputStemFormat()", 1, N, [] (C& c) { return c.GetOutputStemFormat (&stem); } },
        { "GetSignalLatency()", 1, N, [] (C& c) { return c.GetSignalLatency (&i); } },
        { "GetCycleCount(42)", 1, N, [] (C& c) { return c.GetCycleCount (AAX_EProperty (42), &i); } },
        { "GetTODLocation()", 1, N, [] (C& c) { return c.GetTODLocation (&l); } },
        { "SetSignalLatency(64)", 1, N, [] (C& c) { return c.SetSignalLatency (64); } },
        { "SetCycleCount(" + CallLog::Format (static_cast<const void*> (properties)) + ", "
              + CallLog::Format (static_cast<const void*> (cycles)) + ", 1)",
          1, N, [] (C& c) { return c.SetCycleCount (properties, cycles, 1); } },
        { "PostPacket(3, 01 00 00 00)", 1, N, [] (C& c) { return c.PostPacket (3, payload, 4); } },
        { "SendNotification(1095979126, 01 00 00 00)", 2, U,
          [] (C& c) { return c.SendNotification (AAX_FourCharCode ("ASPv"), payload, 4); } },
        { "GetCurrentMeterValue(7)", 1, N, [] (C& c) { return c.GetCurrentMeterValue (7, &f); } },
        { "GetMeterPeakValue(7)", 1, N, [] (C& c) { return c.GetMeterPeakValue (7, &f); } },
        { "ClearMeterPeakValue(7)", 1, N, [] (C& c) { return c.ClearMeterPeakValue (7); } },
        { "GetMeterCount()", 1, N, [] (C& c) { return c.GetMeterCount (&u); } },
        { "GetMeterClipped(7)", 1, N, [] (C& c) { return c.GetMeterClipped (7, &b); } },
        { "ClearMeterClipped(7)", 1, N, [] (C& c) { return c.ClearMeterClipped (7); } },
        { "GetNextMIDIPacket()", 1, N, [] (C& c) { return c.GetNextMIDIPacket (&port, &packet); }, U },
        { "GetHybridSignalLatency()", 2, U, [] (C& c) { return c.GetHybridSignalLatency (&i); } },
        { "GetCurrentAutomationTimestamp()", 2, U, [] (C& c) { return c.GetCurrentAutomationTimestamp (&l); } },
        { "GetHostName()", 2, U, [] (C& c) { return c.GetHostName (&text); } },
        { "GetPlugInTargetPlatform()", 3, U, [] (C& c) { return c.GetPlugInTargetPlatform (&i); } },
        { "GetIsAudioSuite()", 3, U, [] (C& c) { return c.GetIsAudioSuite (&b); } },
    };
}

// The same kind of table for the transport. Version-two calls such as the time-code and metronome
// queries give resultUnsupported on a version-one host.
std::vector<ProxyCall<AAX_VTransport>> transportCalls()
{
    using T = AAX_VTransport;
    static double d;
    static int32_t i, j;
    static int64_t l, m;
    static uint32_t u;
    static bool b;
    static AAX_EFrameRate frameRate;
    // Zero-initialised statics, written only through the pointers the calls hand out.
    static AAX_EFeetFramesRate feetFramesRate;

    const auto N = resultNullObject, U = resultUnsupported;
    return {
        { "GetCurrentTempo()", 1, N, [] (T& t) { return t.GetCurrentTempo (&d); } },
        { "GetCurrentMeter()", 1, N, [] (T& t) { return t.GetCurrentMeter (&i, &j); } },
        { "IsTransportPlaying()", 1, N, [] (T& t) { return t.IsTransportPlaying (&b); } },
        { "GetCurrentTickPosition()", 1, N, [] (T& t) { return t.GetCurrentTickPosition (&l); } },
        { "GetCurrentLoopPosition()", 1, N, [] (T& t) { return t.GetCurrentLoopPosition (&b, &l, &m); } },
        { "GetCurrentNativeSampleLocation()", 1, N, [] (T& t) { return t.GetCurrentNativeSampleLocation (&l); } },
        { "GetCustomTickPosition(44100)", 1, N, [] (T& t) { return t.GetCustomTickPosition (&l, 44100); } },
        { "GetBarBeatPosition(96000)", 1, N, [] (T& t) { return t.GetBarBeatPosition (&i, &j, &l, 96000); } },
        { "GetTicksPerQuarter()", 1, N, [] (T& t) { return t.GetTicksPerQuarter (&u); } },
        { "GetCurrentTicksPerBeat()", 1, N, [] (T& t) { return t.GetCurrentTicksPerBeat (&u); } },
        { "GetTimelineSelectionStartPosition()", 2, U, [] (T& t) { return t.GetTimelineSelectionStartPosition (&l); } },
        { "GetTimeCodeInfo()", 2, U, [] (T& t) { return t.GetTimeCodeInfo (&frameRate, &i); } },
        { "GetFeetFramesInfo()", 2, U, [] (T& t) { return t.GetFeetFramesInfo (&feetFramesRate, &l); } },
        { "IsMetronomeEnabled()", 2, U, [] (T& t) { return t.IsMetronomeEnabled (&i); } },
    };
}

// At namespace scope, so the captureless lambdas can use it and the log text can carry its
// address.
const AAX_CParamID twoParameters[] = { "gain", "mix" };

std::vector<ProxyCall<AAX_VViewContainer>> viewContainerCalls()
{
    using V = AAX_VViewContainer;
    static uint32_t u;
    static AAX_Point size { 850.0f, 644.0f };
    // The expected text holds the array's address, so it is formatted at run time and cannot be a
    // literal.
    const auto ids = CallLog::Format (static_cast<const void*> (twoParameters));

    // SetViewSize expects resultSuccess rather than a refusal, since the proxy accepts a size even
    // without a host.
    const auto U = resultUnsupported;
    return {
        { "GetModifiers()", 1, U, [] (V& v) { return v.GetModifiers (&u); } },
        { "SetViewSize(850, 644)", 1, resultSuccess, [] (V& v) { return v.SetViewSize (size); } },
        { "HandleParameterMouseDown(\"gain\", 2)", 1, U, [] (V& v) { return v.HandleParameterMouseDown ("gain", 2); } },
        { "HandleParameterMouseDrag(\"gain\", 2)", 1, U, [] (V& v) { return v.HandleParameterMouseDrag ("gain", 2); } },
        { "HandleParameterMouseUp(\"gain\", 2)", 1, U, [] (V& v) { return v.HandleParameterMouseUp ("gain", 2); } },
        { "HandleMultipleParametersMouseDown(" + ids + ", 2, 1)", 2, U,
          [] (V& v) { return v.HandleMultipleParametersMouseDown (twoParameters, 2, 1); } },
        { "HandleMultipleParametersMouseDrag(" + ids + ", 2, 1)", 2, U,
          [] (V& v) { return v.HandleMultipleParametersMouseDrag (twoParameters, 2, 1); } },
        { "HandleMultipleParametersMouseUp(" + ids + ", 2, 1)", 2, U,
          [] (V& v) { return v.HandleMultipleParametersMouseUp (twoParameters, 2, 1); } },
    };
}

// Every automation call is listed at version one, so without a host each one gives
// resultNullObject.
std::vector<ProxyCall<AAX_VAutomationDelegate>> automationCalls()
{
    using A = AAX_VAutomationDelegate;
    static AAX_CBoolean touched;

    const auto N = resultNullObject;
    return {
        { "RegisterParameter(\"gain\")", 1, N, [] (A& a) { return a.RegisterParameter ("gain"); } },
        { "PostTouchRequest(\"gain\")", 1, N, [] (A& a) { return a.PostTouchRequest ("gain"); } },
        { "PostSetValueRequest(\"gain\", 0.30000001192092896)", 1, N,
          [] (A& a) { return a.PostSetValueRequest ("gain", double (0.3f)); } },
        { "PostCurrentValue(\"gain\", 0.25)", 1, N, [] (A& a) { return a.PostCurrentValue ("gain", 0.25); } },
        { "GetTouchState(\"gain\")", 1, N, [] (A& a) { return a.GetTouchState ("gain", &touched); } },
        { "PostReleaseRequest(\"gain\")", 1, N, [] (A& a) { return a.PostReleaseRequest ("gain"); } },
        { "UnregisterParameter(\"gain\")", 1, N, [] (A& a) { return a.UnregisterParameter ("gain"); } },
    };
}
} // namespace

// Hosts of versions 0 to 3 cover every boundary in the table, which tops out at version 3.
TEST (ControllerProxy, ForwardsToTheFirstHostVersionThatOffersEachOperation)
{
    for (int version = 0; version <= 3; ++version)
    {
        auto host = MakeHostObject<HostController> (version);
        AAX_VController proxy (host.Get());
        ExpectCallsAtHostVersion (proxy, host.Get(), version, controllerCalls());
    }

    // A proxy over null is checked as a version-zero host: every call gives its listed result.
    AAX_VController withoutHost (nullptr);
    ExpectCallsAtHostVersion<AAX_VController> (withoutHost, nullptr, 0, controllerCalls());
}

// GetSampleRate is a version-one call, so the host answers it; 48000 is the fake host's rate. The
// version-two calls fail and overwrite what was in their outputs.
TEST (ControllerProxy, OverAVersionOneHostAnswersFromItOrWithDefinedOutputs)
{
    auto host = MakeHostObject<HostController> (1);
    AAX_VController proxy (host.Get());

    float sampleRate = 0.0f;
    EXPECT_EQ (proxy.GetSampleRate (&sampleRate), resultSuccess);
    EXPECT_EQ (sampleRate, 48000.0f);

    // "stale" and 12345 are there to show the outputs are cleared, not left alone.
    AAX_CString name ("stale");
    EXPECT_EQ (proxy.GetHostName (&name), resultUnsupported);
    EXPECT_STREQ (name.Get(), "");

    int64_t timestamp = 12345;
    EXPECT_EQ (proxy.GetCurrentAutomationTimestamp (&timestamp), resultUnsupported);
    EXPECT_EQ (timestamp, 0);
}

// Each lambda seeds its output with a non-zero or non-empty value and returns true only if the
// proxy reset it.
TEST (ControllerProxy, WritesADefinedValueIntoEveryOutputWhenTheHostLacksTheVersion)
{
    // Each getter starts from a stale output and must leave it zero or empty.
    using C = AAX_VController;
    const std::pair<const char*, std::function<bool (C&)>> getters[] = {
        { "GetEffectID", [] (C& c) { AAX_CString s ("stale"); c.GetEffectID (&s); return s.Length() == 0; } },
        { "GetSampleRate", [] (C& c) { float f = 1; c.GetSampleRate (&f); return f == 0; } },
        { "GetInputStemFormat", [] (C& c) { auto s = AAX_eStemFormat_Stereo; c.GetInputStemFormat (&s); return s == AAX_eStemFormat_None; } },
        { "GetOutputStemFormat", [] (C& c) { auto s = AAX_eStemFormat_Stereo; c.GetOutputStemFormat (&s); return s == AAX_eStemFormat_None; } },
        { "GetSignalLatency", [] (C& c) { int32_t i = 1; c.GetSignalLatency (&i); return i == 0; } },
        { "GetCycleCount", [] (C& c) { int32_t i = 1; c.GetCycleCount (AAX_EProperty (1), &i); return i == 0; } },
        { "GetTODLocation", [] (C& c) { int64_t l = 1; c.GetTODLocation (&l); return l == 0; } },
        { "GetCurrentMeterValue", [] (C& c) { float f = 1; c.GetCurrentMeterValue (1, &f); return f == 0; } },
        { "GetMeterPeakValue", [] (C& c) { float f = 1; c.GetMeterPeakValue (1, &f); return f == 0; } },
        { "GetMeterCount", [] (C& c) { uint32_t u = 1; c.GetMeterCount (&u); return u == 0; } },
        { "GetMeterClipped", [] (C& c) { AAX_CBoolean b = 1; c.GetMeterClipped (1, &b); return b == 0; } },
        { "GetNextMIDIPacket", [] (C& c)
          {
              AAX_CFieldIndex port = 9;
              AAX_CMidiPacket packet;
              // Filling every byte with 0xAB means the port, timestamp, length and first data byte
              // can only read zero if the proxy wrote them.
              std::memset (&packet, 0xAB, sizeof (packet));
              c.GetNextMIDIPacket (&port, &packet);
              return port == 0 && packet.timestamp == 0 && packet.length == 0 && packet.data[0] == 0;
          } },
        { "GetHybridSignalLatency", [] (C& c) { int32_t i = 1; c.GetHybridSignalLatency (&i); return i == 0; } },
        { "GetCurrentAutomationTimestamp", [] (C& c) { int64_t l = 1; c.GetCurrentAutomationTimestamp (&l); return l == 0; } },
        { "GetHostName", [] (C& c) { AAX_CString s ("stale"); c.GetHostName (&s); return s.Length() == 0; } },
        { "GetPlugInTargetPlatform", [] (C& c) { int32_t i = 1; c.GetPlugInTargetPlatform (&i); return i == 0; } },
        { "GetIsAudioSuite", [] (C& c) { AAX_CBoolean b = 1; c.GetIsAudioSuite (&b); return b == 0; } },
    };

    AAX_VController proxy (nullptr);
    for (const auto& [name, clearsItsOutputs] : getters)
        EXPECT_TRUE (clearsItsOutputs (proxy)) << name << " left an output as it was";

    // A null output is accepted: the call still gives resultNullObject and writes nothing.
    EXPECT_EQ (proxy.GetSampleRate (nullptr), resultNullObject) << "a null output is simply not written";
}

// A version-three host gains three references while the proxy lives and loses all three when the
// proxy is destroyed.
TEST (ControllerProxy, ReleasesEveryHostInterfaceItHeld)
{
    auto host = MakeHostObject<HostController> (3);
    const auto before = host->ReferenceCount();
    {
        AAX_VController proxy (host.Get());
        EXPECT_EQ (host->ReferenceCount(), before + 3);
    }
    EXPECT_EQ (host->ReferenceCount(), before);
}

// The transport table tops out at version 2, so hosts of versions 0 to 2 cover it.
TEST (TransportProxy, ForwardsToTheFirstHostVersionThatOffersEachOperation)
{
    for (int version = 0; version <= 2; ++version)
    {
        auto host = MakeHostObject<HostTransport> (version);
        AAX_VTransport proxy (host.Get());
        ExpectCallsAtHostVersion (proxy, host.Get(), version, transportCalls());
    }

    // On a version-two host the version-one calls still reach the host: 120 and 4/4 are the fake
    // host's tempo and meter.
    double tempo = 0.0;
    int32_t numerator = 0, denominator = 0;
    auto host = MakeHostObject<HostTransport> (2);
    AAX_VTransport proxy (host.Get());
    proxy.GetCurrentTempo (&tempo);
    proxy.GetCurrentMeter (&numerator, &denominator);
    EXPECT_EQ (tempo, 120.0);
    EXPECT_EQ (numerator, 4);
    EXPECT_EQ (denominator, 4);
}

TEST (TransportProxy, WritesADefinedValueIntoEveryOutputWhenTheHostLacksTheVersion)
{
    using T = AAX_VTransport;
    // As for the controller: each output starts non-zero or true and must come back zero, false or
    // undeclared.
    const std::pair<const char*, std::function<bool (T&)>> getters[] = {
        { "GetCurrentTempo", [] (T& t) { double d = 1; t.GetCurrentTempo (&d); return d == 0; } },
        { "GetCurrentMeter", [] (T& t) { int32_t n = 1, d = 1; t.GetCurrentMeter (&n, &d); return n == 0 && d == 0; } },
        { "IsTransportPlaying", [] (T& t) { bool b = true; t.IsTransportPlaying (&b); return ! b; } },
        { "GetCurrentTickPosition", [] (T& t) { int64_t l = 1; t.GetCurrentTickPosition (&l); return l == 0; } },
        { "GetCurrentLoopPosition", [] (T& t)
          {
              bool looping = true;
              int64_t start = 1, end = 1;
              t.GetCurrentLoopPosition (&looping, &start, &end);
              return ! looping && start == 0 && end == 0;
          } },
        { "GetCurrentNativeSampleLocation", [] (T& t) { int64_t l = 1; t.GetCurrentNativeSampleLocation (&l); return l == 0; } },
        { "GetCustomTickPosition", [] (T& t) { int64_t l = 1; t.GetCustomTickPosition (&l, 5); return l == 0; } },
        { "GetBarBeatPosition", [] (T& t)
          {
              int32_t bars = 1, beats = 1;
              int64_t ticks = 1;
              t.GetBarBeatPosition (&bars, &beats, &ticks, 5);
              return bars == 0 && beats == 0 && ticks == 0;
          } },
        { "GetTicksPerQuarter", [] (T& t) { uint32_t u = 1; t.GetTicksPerQuarter (&u); return u == 0; } },
        { "GetCurrentTicksPerBeat", [] (T& t) { uint32_t u = 1; t.GetCurrentTicksPerBeat (&u); return u == 0; } },
        { "GetTimelineSelectionStartPosition", [] (T& t) { int64_t l = 1; t.GetTimelineSelectionStartPosition (&l); return l == 0; } },
        { "GetTimeCodeInfo", [] (T& t)
          {
              // The enums start at a declared rate and must become their Undeclared values.
              auto rate = AAX_eFrameRate_30;
              int32_t offset = 1;
              t.GetTimeCodeInfo (&rate, &offset);
              return rate == AAX_eFrameRate_Undeclared && offset == 0;
          } },
        { "GetFeetFramesInfo", [] (T& t)
          {
              auto rate = AAX_eFeetFramesRate_25;
              int64_t offset = 1;
              t.GetFeetFramesInfo (&rate, &offset);
              return rate == AAX_eFeetFramesRate_Undeclared && offset == 0;
          } },
        { "IsMetronomeEnabled", [] (T& t) { int32_t i = 1; t.IsMetronomeEnabled (&i); return i == 0; } },
    };

    AAX_VTransport withoutHost (nullptr);
    for (const auto& [name, clearsItsOutputs] : getters)
        EXPECT_TRUE (clearsItsOutputs (withoutHost)) << name << " left an output as it was";
}

TEST (ViewContainerProxy, WithoutAHostHasNoViewAcceptsAnySizeAndRefusesTheRest)
{
    // Without a host the type is 0 and the native pointer is null.
    AAX_VViewContainer proxy (nullptr);
    EXPECT_EQ (proxy.GetType(), 0);
    EXPECT_EQ (proxy.GetPtr(), nullptr);

    // 99 checks that a refused GetModifiers still writes zero.
    uint32_t modifiers = 99;
    EXPECT_EQ (proxy.GetModifiers (&modifiers), resultUnsupported);
    EXPECT_EQ (modifiers, 0u);

    ExpectCallsAtHostVersion<AAX_VViewContainer> (proxy, nullptr, 0, viewContainerCalls());
}

// The fake host is made with type 2 and the address of nativeView, and the proxy must report both
// back. Versions 1 and 2 are the ones the view-container table distinguishes.
TEST (ViewContainerProxy, ForwardsToTheFirstHostVersionThatOffersEachOperation)
{
    int nativeView = 0;
    for (int version = 1; version <= 2; ++version)
    {
        auto host = MakeHostObject<HostViewContainer> (version, 2, &nativeView);
        AAX_VViewContainer proxy (host.Get());
        EXPECT_EQ (proxy.GetType(), 2);
        EXPECT_EQ (proxy.GetPtr(), &nativeView);
        ExpectCallsAtHostVersion (proxy, host.Get(), version, viewContainerCalls());
    }
}

TEST (AutomationDelegateProxy, ForwardsEveryOperationOrAnswersNullObjectWithoutAHost)
{
    // The host is made with no version given and checked as version one, which is the only version
    // the automation table uses.
    auto host = MakeHostObject<HostAutomationDelegate>();
    AAX_VAutomationDelegate proxy (host.Get());
    ExpectCallsAtHostVersion (proxy, host.Get(), 1, automationCalls());

    AAX_VAutomationDelegate withoutHost (nullptr);
    ExpectCallsAtHostVersion<AAX_VAutomationDelegate> (withoutHost, nullptr, 0, automationCalls());

    // A refused GetTouchState still clears its output from 1 to 0.
    AAX_CBoolean touched = 1;
    withoutHost.GetTouchState ("gain", &touched);
    EXPECT_EQ (touched, 0);
}

// The host-services version chosen for the factory decides the results. At version 0, Trace and
// Assert give resultNullObject. From version 1 they succeed. StackTrace stays resultUnsupported
// until version 2.
TEST (HostServicesProxy, IsMadeThroughTheHostFactoryAndForwardsByVersion)
{
    struct Case { int version; AAX_Result traceResult, stackTraceResult; };
    for (const auto& c : { Case { 0, resultNullObject, resultUnsupported },
                           Case { 1, resultSuccess, resultUnsupported },
                           Case { 2, resultSuccess, resultSuccess } })
    {
        HostVersions versions;
        versions.hostServices = c.version;
        // The factory is built with only hostServices set in its versions.
        auto factory = MakeHostObject<HostComponentFactory> (versions);

        {
            AAX_VHostServices proxy (factory.Get());
            EXPECT_EQ (proxy.Trace (AAX_eTracePriorityHost_Normal, "hello"), c.traceResult) << "version " << c.version;
            EXPECT_EQ (proxy.StackTrace (1, 2, "where"), c.stackTraceResult) << "version " << c.version;
            // Assert is expected to give the same result as Trace at every version.
            EXPECT_EQ (proxy.Assert ("file.cpp", 12, "note"), c.traceResult) << "version " << c.version;

            const auto made = factory->ComponentsOf<HostServices>();
            // The factory has made exactly as many HostServices objects as the version number:
            // none at 0, two at 2.
            ASSERT_EQ (made.size(), size_t (c.version)) << "one host object per version the host offers";
            if (c.version > 0)
            {
                // The first object logged only "hello", so the Assert and StackTrace texts do not
                // show up among its traces.
                EXPECT_EQ (made[0]->Traces(), std::vector<std::string> { "hello" });
            }
            // The proxy still lives here, yet it holds no reference to the factory.
            EXPECT_EQ (factory->PluginReferenceCount(), 0u) << "the factory is released once the services are made";
        }

        // Checked after the proxy's scope ends: every services object it was handed has no plug-in
        // reference left.
        for (auto* services : factory->ComponentsOf<HostServices>())
            EXPECT_EQ (services->PluginReferenceCount(), 0u) << "the proxy should have released its host interfaces";
    }

    // A host unknown that is no component factory: no services at all.
    auto transport = MakeHostObject<HostTransport>();
    // A transport host is not a component factory, so the proxy gets no services. Trace gives
    // resultNullObject and StackTrace gives resultUnsupported, as at version 0.
    AAX_VHostServices proxy (transport.Get());
    EXPECT_EQ (proxy.Trace (0, "lost"), resultNullObject);
    EXPECT_EQ (proxy.StackTrace (0, 0, "lost"), resultUnsupported);
}

/*
 * Lets a test choose, through a callback run inside EffectInit, which parameters an effect has,
 * and then read them back by ID. ConnectedEffect::Connect points the automation delegate at the
 * new effect before Initialize runs, so requests made while initialising are answered. TearDown
 * detaches the delegate before destroying the effect, then checks that no host object is still
 * referenced from the plug-in side.
 */
#pragma once

// An effect built on AAX_CEffectParameters the way a plug-in builds one: its
// EffectInit adds whatever parameters a test gives it. It is connected to the
// host stand-in's services, whose automation delegate answers its requests.

#include "AAX_CBinaryDisplayDelegate.h"
#include "AAX_CBinaryTaperDelegate.h"
#include "AAX_CEffectParameters.h"
#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CParameter.h"
#include "HostInstanceServices.h"
#include "HostRef.h"

#include <gtest/gtest.h>

#include <functional>

class TestEffect : public AAX_CEffectParameters
{
public:
    using Setup = std::function<void (TestEffect&)>;

    // The result EffectInit returns can be set to a failure, to see what Initialize does when
    // EffectInit fails.
    explicit TestEffect (Setup setupToUse = {}, AAX_Result effectInitResult = resultSuccess)
        : setup (std::move (setupToUse)), initResult (effectInitResult) {}

    // Runs during Initialize: the setup adds the test's parameters, then the chosen result is
    // returned.
    AAX_Result EffectInit() override
    {
        if (setup)
            setup (*this);
        return initResult;
    }

    void Add (AAX_IParameter* parameter) { mParameterManager.AddParameter (parameter); }
    AAX_CPacketDispatcher& Dispatcher() { return mPacketDispatcher; }

    AAX_IParameter& Parameter (const char* id)
    {
        AAX_IParameter* parameter = nullptr;
        // The ID goes into the failure message, so a test names which parameter was not found.
        EXPECT_EQ (GetParameter (id, &parameter), resultSuccess) << id;
        return *parameter;
    }

    float FloatValue (const char* id)
    {
        // Starts at −1, so a failed read also shows as a value no 0–1 parameter in these tests
        // has.
        float value = -1.0f;
        EXPECT_TRUE (Parameter (id).GetValueAsFloat (&value)) << id;
        return value;
    }

    static AAX_IParameter* Float (const char* id, float defaultValue, const char* name = "Float")
    {
        // A linear taper built with no arguments, which the taper tests show spans 0 to 1.
        return new AAX_CParameter<float> (id, AAX_CString (name), defaultValue, AAX_CLinearTaperDelegate<float, 0>(),
                                          AAX_CNumberDisplayDelegate<float, 3u, 0u>(), true);
    }

    static AAX_IParameter* Bool (const char* id, bool defaultValue = false)
    {
        return new AAX_CParameter<bool> (id, AAX_CString ("Switch"), defaultValue, AAX_CBinaryTaperDelegate<bool>(),
                                         AAX_CBinaryDisplayDelegate<bool> ("bypass", "on"), true);
    }

private:
    Setup setup;
    AAX_Result initResult;
};

// A test with one effect connected to the host's services.
class ConnectedEffect : public testing::Test
{
protected:
    void Connect (TestEffect::Setup setup, AAX_Result effectInitResult = resultSuccess)
    {
        effect = std::make_unique<TestEffect> (std::move (setup), effectInitResult);
        // Before Initialize, so the delegate already answers any request the effect makes while
        // EffectInit runs.
        services->AutomationDelegate().AnswerRequestsOf (effect.get());
        initializeResult = effect->Initialize (services.Get());
    }

    void TearDown() override
    {
        // Detached first, so the delegate holds no pointer to the effect while it is destroyed.
        services->AutomationDelegate().AnswerRequestsOf (nullptr);
        effect.reset();
        // Once the effect is gone the plug-in side must hold no references to host objects; any
        // count left means the effect kept one.
        EXPECT_EQ (services->PluginReferences(), 0u) << "the effect kept a host object";
    }

    HostRef<HostInstanceServices> services = MakeHostObject<HostInstanceServices>();
    std::unique_ptr<TestEffect> effect;
    AAX_Result initializeResult = resultSuccess;
};

/*
 * Tests a parameter manager that owns parameters, keeps them in insertion order with lookup by ID,
 * and passes each one the automation delegate it was initialized with. The recorder stands in for
 * the host, logs register, unregister and touch calls as strings, and take drains that log.
 * Registration happens as a parameter is added, so parameters added before Initialize never get
 * the delegate. Removal or destruction unregisters them in list order.
 */
#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CParameter.h"
#include "AAX_CParameterManager.h"
#include "AutomationDelegateRecorder.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Calls = AutomationDelegateRecorder::Calls;

// Returns an owning raw pointer for the manager to take over. Every parameter made here has
// default 0.5 and a 0 to 1 taper.
AAX_CParameter<float>* makeParameter (const char* id)
{
    return new AAX_CParameter<float> (id, AAX_CString (id), 0.5f, AAX_CLinearTaperDelegate<float, 0>(),
                                      AAX_CNumberDisplayDelegate<float, 3u, 0u>(), true);
}

// A manager holding "a", "b" and "c", added after it was given the host's delegate.
class ParameterManagerTest : public testing::Test
{
protected:
    ParameterManagerTest()
    {
        // Initialize comes first, so each add below registers with the host.
        manager.Initialize (&host);
        for (auto* id : { "a", "b", "c" })
            manager.AddParameter (makeParameter (id));
    }

    // Declared before the manager, so the manager is destroyed first and can still unregister its
    // parameters from a live host.
    AutomationDelegateRecorder host;
    AAX_CParameterManager manager;
};
} // namespace

TEST_F (ParameterManagerTest, KeepsParametersInOrderAndByID)
{
    ASSERT_EQ (manager.NumParameters(), 3);
    EXPECT_EQ (host.take(), (Calls { "register a", "register b", "register c" }));

    // Each index round-trips: the parameter at an index maps back to that index by ID, and
    // GetParameterByID returns the same object.
    for (int32_t index = 0; index < 3; ++index)
    {
        const auto* parameter = manager.GetParameter (index);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (manager.ControlIndexFromID (parameter->Identifier()), index);
        EXPECT_EQ (manager.GetParameterByID (parameter->Identifier()), parameter);
    }
    EXPECT_STREQ (manager.GetParameter (2)->Identifier(), "c");

    // Checks that the const overloads return the same objects as the non-const ones.
    const auto& constManager = manager;
    EXPECT_EQ (constManager.GetParameterByID ("b"), manager.GetParameter (1));
    EXPECT_EQ (constManager.GetParameter (0), manager.GetParameter (0));
}

TEST_F (ParameterManagerTest, MissingParametersAreNullOrMinusOne)
{
    EXPECT_EQ (manager.GetParameter (-1), nullptr);
    EXPECT_EQ (manager.GetParameter (3), nullptr);
    EXPECT_EQ (manager.GetParameterByID ("d"), nullptr);
    EXPECT_EQ (manager.GetParameterByID (nullptr), nullptr);
    EXPECT_EQ (manager.ControlIndexFromID ("d"), -1);
    EXPECT_EQ (manager.ControlIndexFromID (nullptr), -1);
    EXPECT_EQ (manager.ControlIndexFromID ("ab"), -1) << "IDs match whole";

    // A default-constructed manager that was never initialized is empty.
    const AAX_CParameterManager empty;
    EXPECT_EQ (empty.NumParameters(), 0);
    EXPECT_EQ (empty.ControlIndexFromID ("a"), -1);
}

TEST_F (ParameterManagerTest, DuplicateIDsAndNullAreNotTaken)
{
    // Drains the three registrations the fixture made.
    host.take();
    // The unique_ptr keeps ownership and deletes the duplicate, since the manager does not take
    // it.
    const std::unique_ptr<AAX_CParameter<float>> duplicate (makeParameter ("b"));
    manager.AddParameter (duplicate.get());
    manager.AddParameter (nullptr);

    EXPECT_EQ (manager.NumParameters(), 3);
    EXPECT_NE (manager.GetParameterByID ("b"), duplicate.get()) << "the first parameter stays in place";
    EXPECT_EQ (manager.GetParameter (1), manager.GetParameterByID ("b"));
    EXPECT_TRUE (host.take().empty()) << "a parameter not taken is not registered";
}

TEST_F (ParameterManagerTest, RemovingAllDeletesAndUnregistersEveryParameter)
{
    host.take();
    manager.RemoveAllParameters();

    EXPECT_EQ (host.take(), (Calls { "unregister a", "unregister b", "unregister c" })) << "in list order";
    EXPECT_EQ (manager.NumParameters(), 0);
    EXPECT_EQ (manager.GetParameter (0), nullptr);
    EXPECT_EQ (manager.GetParameterByID ("a"), nullptr);
    EXPECT_EQ (manager.ControlIndexFromID ("a"), -1);

    manager.AddParameter (makeParameter ("a"));
    EXPECT_EQ (manager.NumParameters(), 1) << "an ID is free again once removed";
}

// Only "late" registers, so touching "early" reaches no host. Leaving the block destroys the
// manager, which unregisters "late".
TEST (ParameterManager, ParametersAddedBeforeInitializeKeepNoDelegate)
{
    AutomationDelegateRecorder host;
    {
        AAX_CParameterManager manager;
        manager.AddParameter (makeParameter ("early"));
        manager.Initialize (&host);
        manager.AddParameter (makeParameter ("late"));

        manager.GetParameter (0)->Touch();
        manager.GetParameter (1)->Touch();
    }
    EXPECT_EQ (host.take(), (Calls { "register late", "touch late", "unregister late" }))
        << "the destructor removes the parameters too";
}

/*
 * Exercises the reference-counted base through a small class that forwards its public unknown
 * methods to the outer unknown and adds one interface of its own. The class logs its FinalRelease
 * and its destructor into the fixture's vector, so tests can check that the last release runs
 * both, in that order, and only once. The fixture records the global live-object count when it is
 * built, and each count check compares against it. The smart pointer is checked for releasing what
 * it holds when refilled, when a query fails and when destroyed.
 */
#include "ACFPtr.h"
#include "CACFUnknown.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
// An interface ID used only by these tests.
inline constexpr _acfUID IID_TestGreeter { 0x12345678, 0x9ABC, 0xDEF0, { 1, 2, 3, 4, 5, 6, 7, 8 } };

class ITestGreeter : public IACFUnknown
{
public:
    virtual int32_t Greet() = 0;

protected:
    ~ITestGreeter() = default;
};

// A reference-counted object with one interface of its own, recording its
// last moments into a log the test keeps.
class Greeter final : public ITestGreeter, public CACFUnknown
{
public:
    explicit Greeter (std::vector<std::string>& log) : mLog (log) {}
    ~Greeter() override { mLog.push_back ("destroyed"); }

    // Counting and queries go through GetOuterUnknown, so they end up in the base class's
    // implementation.
    int32_t QueryInterface (const _acfUID& iid, void** out) override { return GetOuterUnknown()->QueryInterface (iid, out); }
    uint32_t AddRef() override { return GetOuterUnknown()->AddRef(); }
    uint32_t Release() override { return GetOuterUnknown()->Release(); }
    int32_t Greet() override { return 42; }

    // Its own interface is answered with a new reference, as a query must; any other ID, or a null
    // out pointer, is passed on to the base.
    int32_t InternalQueryInterface (const _acfUID& iid, void** out) override
    {
        if (out != nullptr && iid == IID_TestGreeter)
        {
            *out = static_cast<ITestGreeter*> (this);
            AddRef();
            return resultSuccess;
        }
        return CACFUnknown::InternalQueryInterface (iid, out);
    }

    // Runs before the destructor on the last release, which the logged order shows.
    void FinalRelease() override { mLog.push_back ("final release"); }

private:
    std::vector<std::string>& mLog;
};

class ObjectBase : public testing::Test
{
protected:
    std::vector<std::string> log;
    // Read as each fixture is built, so objects left from other tests do not upset the count
    // checks.
    const uint32_t objectsBefore = CACFUnknown::GetActiveObjectCount();
};
} // namespace

TEST_F (ObjectBase, QueryForUnknownAnswersTheInnerUnknownWithOneReference)
{
    auto* object = new Greeter (log);

    void* out = nullptr;
    ASSERT_EQ (object->QueryInterface (IID_IACFUnknown, &out), resultSuccess);
    ASSERT_NE (out, nullptr);

    auto* unknown = static_cast<IACFUnknown*> (out);
    EXPECT_EQ (unknown->AddRef(), 2u) << "the query should have left exactly one reference";
    EXPECT_EQ (unknown->Release(), 1u);
    EXPECT_TRUE (log.empty());

    // Dropping the last reference logs FinalRelease, then the destructor.
    EXPECT_EQ (unknown->Release(), 0u);
    EXPECT_EQ (log, (std::vector<std::string> { "final release", "destroyed" }));
}

TEST_F (ObjectBase, QueryForAnotherInterfaceAnswersNoInterfaceAndNull)
{
    auto* object = new Greeter (log);
    object->AddRef();

    void* out = &log; // anything but null
    EXPECT_EQ (object->QueryInterface (IID_IACFComponentFactory, &out), resultNoInterface);
    // A failed query writes null over what the out pointer held.
    EXPECT_EQ (out, nullptr);

    EXPECT_EQ (object->QueryInterface (IID_IACFUnknown, nullptr), resultBadArgument)
        << "a null out pointer must be refused, not written through";

    object->Release();
    EXPECT_EQ (log.back(), "destroyed");
}

TEST_F (ObjectBase, LiveObjectCountFollowsCreationAndLastRelease)
{
    auto* first = new Greeter (log);
    auto* second = new Greeter (log);
    first->AddRef();
    second->AddRef();
    // Each new object counts once from creation.
    EXPECT_EQ (CACFUnknown::GetActiveObjectCount(), objectsBefore + 2);

    first->Release();
    EXPECT_EQ (CACFUnknown::GetActiveObjectCount(), objectsBefore + 1);
    second->Release();
    EXPECT_EQ (CACFUnknown::GetActiveObjectCount(), objectsBefore);
}

TEST_F (ObjectBase, ReferencesTakenOnManyThreadsDeleteTheObjectExactlyOnce)
{
    auto* object = new Greeter (log);
    object->AddRef();

    std::vector<std::thread> threads;
    // Eight threads each take and drop 20000 references while the initial one is held, so the
    // count cannot reach zero in this phase.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back ([object]
        {
            for (int i = 0; i < 20000; ++i)
            {
                object->AddRef();
                object->Release();
            }
        });

    // Each thread also drops one reference of its own at the end, racing the others.
    std::vector<std::thread> releasers;
    // Eight extra references, one per releaser, plus the initial one released on this thread make
    // nine releases, and only the last may delete.
    for (int t = 0; t < 8; ++t)
        object->AddRef();
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < 8; ++t)
        releasers.emplace_back ([object] { object->Release(); });
    object->Release();
    for (auto& thread : releasers)
        thread.join();

    EXPECT_EQ (log, (std::vector<std::string> { "final release", "destroyed" }));
    EXPECT_EQ (CACFUnknown::GetActiveObjectCount(), objectsBefore);
}

TEST_F (ObjectBase, PointerKeepsAQueriedInterfaceAndReleasesItWhenRefilledOrDestroyed)
{
    auto* object = new Greeter (log);
    object->AddRef();

    {
        ACFPtr<ITestGreeter> greeter;
        EXPECT_EQ (greeter.QueryFrom (*object, IID_TestGreeter), resultSuccess);
        ASSERT_TRUE (greeter);
        EXPECT_EQ (greeter->Greet(), 42);

        EXPECT_EQ (greeter.QueryFrom (*object, IID_TestGreeter), resultSuccess);
        // The initial reference plus the one the pointer holds makes 2, so AddRef answers 3; a 4
        // would mean the old reference was kept.
        EXPECT_EQ (object->AddRef(), 3u) << "refilling should have released the first reference";
        object->Release();

        EXPECT_EQ (greeter.QueryFrom (*object, IID_IACFComponentFactory), resultNoInterface);
        EXPECT_FALSE (greeter) << "a failed query leaves the pointer empty";
        // The pointer holds nothing now, so only the initial reference remains.
        EXPECT_EQ (object->AddRef(), 2u);
        object->Release();

        // Refilled so the pointer's destructor has a reference to release when the scope ends.
        greeter.QueryFrom (*object, IID_TestGreeter);
    }

    EXPECT_TRUE (log.empty());
    // Only the initial reference remains, so this release deletes the object.
    EXPECT_EQ (object->Release(), 0u) << "the pointer's destructor should have released its reference";
}

TEST_F (ObjectBase, UsingAnEmptyPointerThrowsTheNullPointerCode)
{
    ACFPtr<ITestGreeter> empty;
    try
    {
        // The arrow on an empty pointer throws the int32_t code instead of dereferencing null.
        empty->Greet();
        FAIL() << "expected a throw";
    }
    catch (int32_t code)
    {
        EXPECT_EQ (code, resultNullPointer);
    }
}

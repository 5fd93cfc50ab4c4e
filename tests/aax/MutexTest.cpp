/*
 * Checks two rules of the mutex. A nested Lock on the owning thread returns false without blocking
 * or counting, and only the owner's Unlock frees it. It also checks that two threads are kept from
 * incrementing a shared counter at the same time.
 */
#include "AAX_CMutex.h"

#include <gtest/gtest.h>

#include <thread>

TEST (MutexTest, NestedLockOnTheOwningThreadAnswersFalseAndKeepsTheHold)
{
    AAX_CMutex mutex;
    ASSERT_TRUE (mutex.Lock());
    EXPECT_FALSE (mutex.Lock()) << "a nested lock must neither block nor count";

    std::thread other ([&] { mutex.Unlock(); });
    other.join();
    EXPECT_FALSE (mutex.Lock()) << "an unlock from another thread must not release the hold";

    mutex.Unlock();
    EXPECT_TRUE (mutex.Lock()) << "the owner's unlock releases it";
    mutex.Unlock();
}

TEST (MutexTest, SerialisesThreads)
{
    AAX_CMutex mutex;
    int counter = 0;
    constexpr int perThread = 20000;

    auto work = [&]
    {
        for (int i = 0; i < perThread; ++i)
        {
            const bool locked = mutex.Lock();
            ASSERT_TRUE (locked);
            ++counter;
            mutex.Unlock();
        }
    };

    std::thread a (work), b (work);
    a.join();
    b.join();
    // A single lost update would leave the counter below 40000.
    EXPECT_EQ (counter, 2 * perThread);
}

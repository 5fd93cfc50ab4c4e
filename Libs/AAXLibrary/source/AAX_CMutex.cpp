#include "AAX_CMutex.h"

#include <atomic>
#include <new>
#include <pthread.h>
#include <thread>

struct AAX_CMutex::Record
{
    pthread_mutex_t mutex;
    // Read by threads that do not hold the mutex (to ask "is it mine?"), so
    // it must be atomic. A default id means nobody holds it.
    std::atomic<std::thread::id> owner {};
};

AAX_CMutex::AAX_CMutex()
{
    auto* record = new (std::nothrow) Record;
    if (record == nullptr)
        return;

    if (pthread_mutex_init (&record->mutex, nullptr) != 0)
    {
        delete record;
        return;
    }
    mRecord = record;
}

AAX_CMutex::~AAX_CMutex()
{
    if (mRecord == nullptr)
        return;

    pthread_mutex_destroy (&mRecord->mutex);
    delete mRecord;
}

bool AAX_CMutex::Lock()
{
    if (mRecord == nullptr)
        return false;

    const auto self = std::this_thread::get_id();
    if (mRecord->owner.load() == self)
        return false;

    if (pthread_mutex_lock (&mRecord->mutex) != 0)
        return false;

    mRecord->owner.store (self);
    return true;
}

void AAX_CMutex::Unlock()
{
    if (mRecord == nullptr || mRecord->owner.load() != std::this_thread::get_id())
        return;

    mRecord->owner.store (std::thread::id {});
    pthread_mutex_unlock (&mRecord->mutex);
}

#pragma once

// A mutex that knows which thread holds it. Lock() on the owning thread
// answers false instead of deadlocking, and Unlock() from any other thread is
// ignored, so code that re-enters while holding it neither blocks nor
// releases the outer hold. Callers unlock only when their Lock() answered true.
class AAX_CMutex
{
public:
    AAX_CMutex();
    ~AAX_CMutex();

    AAX_CMutex (const AAX_CMutex&) = delete;
    AAX_CMutex& operator= (const AAX_CMutex&) = delete;

    // False when the mutex could not be created or the caller already owns it;
    // otherwise waits for it, takes it and answers true.
    bool Lock();

    // Releases the mutex when the caller owns it; otherwise does nothing.
    void Unlock();

private:
    struct Record;
    Record* mRecord = nullptr; // null when the system mutex could not be made
};

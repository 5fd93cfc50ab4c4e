/*
 * Implements the reference-counted base object. A static atomic counts live instances. The
 * per-object atomic count destroys the object on its last release, and queries answer only
 * IID_IACFUnknown.
 */
#include "CACFUnknown.h"

#include "AAX_Result.h"

std::atomic<uint32_t> CACFUnknown::m_ActiveObjects { 0 };

CACFUnknown::CACFUnknown()
    : mOuterUnknown (&mInnerUnknown),
      mInnerUnknown (*this)
{
    m_ActiveObjects.fetch_add (1);
}

CACFUnknown::~CACFUnknown()
{
    m_ActiveObjects.fetch_sub (1);
}

int32_t CACFUnknown::InitializeInstance (IACFUnknown*)
{
    return resultSuccess;
}

void CACFUnknown::FinalRelease() {}

void CACFUnknown::ReclaimMemory()
{
    delete this;
}

int32_t CACFUnknown::InternalQueryInterface (const _acfUID& iid, void** out)
{
    if (out == nullptr)
        return resultBadArgument;

    *out = nullptr;

    if (iid == IID_IACFUnknown)
    {
        *out = static_cast<IACFUnknown*> (&mInnerUnknown);
        // A successful query hands out one new reference, which the caller must release.
        mInnerUnknown.AddRef();
        return resultSuccess;
    }

    return resultNoInterface;
}

uint32_t CACFUnknown::InternalAddRef()
{
    return mReferenceCount.fetch_add (1) + 1;
}

uint32_t CACFUnknown::InternalRelease()
{
    // Only the release whose own decrement reached 0 deletes, so two threads
    // releasing at once never both do.
    const auto newCount = mReferenceCount.fetch_sub (1) - 1;

    if (newCount == 0)
    {
        FinalRelease();
        // FinalRelease runs while the object is still whole. ReclaimMemory then deletes it, so no
        // member may be touched after this point.
        ReclaimMemory();
    }

    return newCount;
}

uint32_t CACFUnknown::GetActiveObjectCount()
{
    return m_ActiveObjects.load();
}

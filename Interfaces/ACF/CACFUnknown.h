#pragma once

#include "IACFUnknown.h"

#include <atomic>
#include <cstdint>

// Base of every reference-counted object the plug-in hands to the host. The
// object starts with no reference and deletes itself when its last reference
// is released. Its unknown is the inner object `PrivateUnknown`; derived
// classes answer their own interfaces in InternalQueryInterface and pass the
// rest on to this one.
class CACFUnknown
{
public:
    CACFUnknown();
    CACFUnknown (const CACFUnknown&) = delete;
    CACFUnknown& operator= (const CACFUnknown&) = delete;
    virtual ~CACFUnknown();

    virtual int32_t InitializeInstance (IACFUnknown* outerUnknown);
    virtual void FinalRelease();
    virtual void ReclaimMemory();
    virtual int32_t InternalQueryInterface (const _acfUID& iid, void** out);
    virtual uint32_t InternalAddRef();
    virtual uint32_t InternalRelease();

    // Objects alive in this process; 0 means the module may be unloaded.
    static uint32_t GetActiveObjectCount();

protected:
    // The unknown that the public QueryInterface, AddRef and Release of a
    // derived interface forward to.
    IACFUnknown* GetOuterUnknown() const { return mOuterUnknown; }

private:
    class PrivateUnknown final : public IACFUnknown
    {
    public:
        explicit PrivateUnknown (CACFUnknown& owner) : mOwner (owner) {}

        int32_t QueryInterface (const _acfUID& iid, void** out) override { return mOwner.InternalQueryInterface (iid, out); }
        uint32_t AddRef() override { return mOwner.InternalAddRef(); }
        uint32_t Release() override { return mOwner.InternalRelease(); }

    private:
        CACFUnknown& mOwner;
    };

    std::atomic<uint32_t> mReferenceCount { 0 };
    IACFUnknown* mOuterUnknown;
    PrivateUnknown mInnerUnknown;

    static std::atomic<uint32_t> m_ActiveObjects;
};

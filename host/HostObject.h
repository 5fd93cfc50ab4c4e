#pragma once

#include "AAX_Result.h"
#include "CallLog.h"
#include "IACFUnknown.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

// Answered by every object of this host with its HostObjectBase (without a
// reference), so that the host recognises its own objects among the
// unknowns the plug-in hands back.
inline constexpr _acfUID IID_HostObject { 0x5A1D0B7E, 0x0C4E, 0x4B1F, { 0x9E, 0x21, 0x6F, 0x0D, 0x3A, 0x55, 0x17, 0xC2 } };

// Reference counting and the record of calls, shared by every object the
// host lends the plug-in. The object deletes itself at its last release.
class HostObjectBase
{
public:
    HostObjectBase() = default;
    HostObjectBase (const HostObjectBase&) = delete;
    HostObjectBase& operator= (const HostObjectBase&) = delete;
    virtual ~HostObjectBase() = default;

    virtual IACFUnknown* Unknown() = 0;

    uint32_t ReferenceCount() const { return mReferences.load(); }

    // The references the plug-in holds: all but those the host holds itself.
    uint32_t PluginReferenceCount() const { return mReferences.load() - mHostReferences.load(); }

    // A reference the host takes for its own use (see HostRef).
    void RetainForHost()
    {
        mHostReferences.fetch_add (1);
        AddReference();
    }

    void ReleaseForHost()
    {
        mHostReferences.fetch_sub (1);
        ReleaseReference();
    }
    CallLog& Calls() { return mCalls; }
    const CallLog& Calls() const { return mCalls; }

    // The host object behind an unknown the plug-in handed back, or null
    // when it is none of this host's.
    static HostObjectBase* FromUnknown (IACFUnknown* unknown);

    template <class Object>
    static Object* FromUnknownAs (IACFUnknown* unknown)
    {
        return dynamic_cast<Object*> (FromUnknown (unknown));
    }

protected:
    uint32_t AddReference() { return mReferences.fetch_add (1) + 1; }

    uint32_t ReleaseReference()
    {
        const auto left = mReferences.fetch_sub (1) - 1;
        if (left == 0)
            delete this;
        return left;
    }

private:
    std::atomic<uint32_t> mReferences { 0 };
    std::atomic<uint32_t> mHostReferences { 0 };
    CallLog mCalls;
};

// A host object with the interface `Interface` (the newest version it
// implements); it answers IACFUnknown and the identifiers it is given.
template <class Interface>
class HostObject : public Interface, public HostObjectBase
{
public:
    explicit HostObject (std::vector<_acfUID> offered) : mOffered (std::move (offered)) {}

    int32_t QueryInterface (const _acfUID& iid, void** out) override
    {
        if (out == nullptr)
            return resultBadArgument;

        *out = nullptr;

        if (iid == IID_HostObject)
        {
            // The host's private question: answered without a reference.
            *out = static_cast<HostObjectBase*> (this);
            return resultSuccess;
        }

        if (iid != IID_IACFUnknown && ! Offers (iid))
            return resultNoInterface;

        *out = static_cast<Interface*> (this);
        AddRef();
        return resultSuccess;
    }

    uint32_t AddRef() override { return AddReference(); }
    uint32_t Release() override { return ReleaseReference(); }
    IACFUnknown* Unknown() override { return this; }

    bool Offers (const _acfUID& iid) const
    {
        return std::find (mOffered.begin(), mOffered.end(), iid) != mOffered.end();
    }

private:
    const std::vector<_acfUID> mOffered;
};

// The identifiers of the first `version` versions of an interface.
inline std::vector<_acfUID> HostInterfaceVersions (int version, std::initializer_list<_acfUID> allVersions)
{
    std::vector<_acfUID> offered;
    for (const auto& iid : allVersions)
        if (int (offered.size()) < version)
            offered.push_back (iid);
    return offered;
}

#pragma once

#include "AAX_Result.h"
#include "IACFComponentFactory.h"

// Owns one reference to a host interface of type T, or nothing when the host
// does not offer it. Whatever it held is released before it is filled again,
// and on destruction.
template <class T>
class ACFPtr
{
public:
    ACFPtr() = default;
    ACFPtr (const ACFPtr&) = delete;
    ACFPtr& operator= (const ACFPtr&) = delete;
    ~ACFPtr() { Clear(); }

    // Asks `unknown` for the interface `iid` and keeps it when the query
    // succeeds; answers the query's result.
    int32_t QueryFrom (IACFUnknown& unknown, const _acfUID& iid)
    {
        Clear();
        void* out = nullptr;
        const auto result = unknown.QueryInterface (iid, &out);
        if (result == 0)
            mInterface = static_cast<T*> (out);
        return result;
    }

    // Has the host's factory create `componentID` and keeps its interface
    // `iid` when the factory hands one out.
    void CreateFrom (IACFComponentFactory& factory, const _acfUID& componentID, const _acfUID& iid)
    {
        Clear();
        void* out = nullptr;
        factory.CreateComponent (componentID, nullptr, iid, &out);
        mInterface = static_cast<T*> (out);
    }

    // Keeps another reference to `shared`, which may be null.
    void Share (T* shared)
    {
        if (shared != nullptr)
            shared->AddRef();
        Clear();
        mInterface = shared;
    }

    void Clear()
    {
        if (auto* held = mInterface)
        {
            mInterface = nullptr;
            held->Release();
        }
    }

    T* Get() const { return mInterface; }
    explicit operator bool() const { return mInterface != nullptr; }

    // Using a missing interface is a programming error that the callers test
    // for first; should it happen anyway, it surfaces as an exception.
    T* operator->() const
    {
        if (mInterface == nullptr)
            throw static_cast<int32_t> (resultNullPointer);
        return mInterface;
    }

    T& operator*() const { return *operator->(); }

private:
    T* mInterface = nullptr;
};

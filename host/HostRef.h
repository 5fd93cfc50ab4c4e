#pragma once

#include <utility>

// Holds one reference to a host object for the host's own use.
template <class Object>
class HostRef
{
public:
    HostRef() = default;
    explicit HostRef (Object* object) : mObject (object) { Retain(); }
    HostRef (const HostRef& other) : mObject (other.mObject) { Retain(); }
    HostRef (HostRef&& other) noexcept : mObject (std::exchange (other.mObject, nullptr)) {}
    ~HostRef() { Drop(); }

    HostRef& operator= (HostRef other) noexcept
    {
        std::swap (mObject, other.mObject);
        return *this;
    }

    Object* Get() const { return mObject; }
    Object* operator->() const { return mObject; }
    Object& operator*() const { return *mObject; }
    explicit operator bool() const { return mObject != nullptr; }

private:
    void Retain()
    {
        if (mObject != nullptr)
            mObject->AddRef();
    }

    void Drop()
    {
        if (auto* object = std::exchange (mObject, nullptr))
            object->Release();
    }

    Object* mObject = nullptr;
};

template <class Object, class... Arguments>
HostRef<Object> MakeHostObject (Arguments&&... arguments)
{
    return HostRef<Object> (new Object (std::forward<Arguments> (arguments)...));
}

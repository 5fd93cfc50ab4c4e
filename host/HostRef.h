/*
 * Keeps a counted host reference on a host object, so the object's plug-in count leaves it out.
 * MakeHostObject creates an object and takes its first reference.
 */
#pragma once

#include <utility>

// Holds one reference to a host object for the host's own use; the object
// counts it apart from the references the plug-in holds.
template <class Object>
class HostRef
{
public:
    HostRef() = default;
    explicit HostRef (Object* object) : mObject (object) { Retain(); }
    HostRef (const HostRef& other) : mObject (other.mObject) { Retain(); }
    // Moving takes over the reference without touching the count.
    HostRef (HostRef&& other) noexcept : mObject (std::exchange (other.mObject, nullptr)) {}

    template <class Derived>
    HostRef (const HostRef<Derived>& other) : mObject (other.Get()) { Retain(); }
    ~HostRef() { Drop(); }

    // Copy-and-swap: the parameter has already retained the new object, and on leaving it releases
    // the old one. Self-assignment leaves the count as it was.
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
            mObject->RetainForHost();
    }

    void Drop()
    {
        // The pointer is cleared before the release, because the release can delete the object.
        if (auto* object = std::exchange (mObject, nullptr))
            object->ReleaseForHost();
    }

    Object* mObject = nullptr;
};

template <class Object, class... Arguments>
HostRef<Object> MakeHostObject (Arguments&&... arguments)
{
    // A new object starts at zero, so this gives it one reference, the host's, and a plug-in count
    // of 0.
    return HostRef<Object> (new Object (std::forward<Arguments> (arguments)...));
}

/*
 * Finds the host's own object behind an unknown by asking it the private IID_HostObject question.
 */
#include "HostObject.h"

HostObjectBase* HostObjectBase::FromUnknown (IACFUnknown* unknown)
{
    if (unknown == nullptr)
        return nullptr;

    void* object = nullptr;
    if (unknown->QueryInterface (IID_HostObject, &object) != resultSuccess)
        return nullptr;

    return static_cast<HostObjectBase*> (object);
}

/*
 * Forwards property-map calls to a map the host creates, keeping one pointer per interface
 * version. Each method checks the pointer it needs and falls back when that pointer is empty, so a
 * missing host map never reaches the forwarding call.
 */
#include "AAX_VPropertyMap.h"

#include "AAX_HostComponent.h"
#include "AAX_MissingInterface.h"

AAX_VPropertyMap::AAX_VPropertyMap (IACFUnknown* hostUnknown)
{
    AAX_CreateHostComponent (hostUnknown, AAXCompID_AAXPropertyMap, IID_IAAXPropertyMapV1, mIPropertyMap);

    // Version 2 is asked of the created map itself, not of the host, so when
    // AAX_CreateHostComponent gives no map both pointers stay empty.
    if (mIPropertyMap)
        mIPropertyMapV2.QueryFrom (*mIPropertyMap, IID_IAAXPropertyMapV2);
}

AAX_VPropertyMap::~AAX_VPropertyMap() = default;

AAX_CBoolean AAX_VPropertyMap::GetProperty (AAX_EProperty property, AAX_CPropertyValue* value) const
{
    // The empty case is answered through AAX_AnswerMissingInterface with 0 and the out-pointer,
    // and that result is cast to the boolean the lookup returns.
    if (! mIPropertyMap)
        return static_cast<AAX_CBoolean> (AAX_AnswerMissingInterface (0, value));
    return mIPropertyMap->GetProperty (property, value);
}

AAX_Result AAX_VPropertyMap::AddProperty (AAX_EProperty property, AAX_CPropertyValue value)
{
    if (! mIPropertyMap)
        return resultNullObject;
    return mIPropertyMap->AddProperty (property, value);
}

AAX_Result AAX_VPropertyMap::RemoveProperty (AAX_EProperty property)
{
    if (! mIPropertyMap)
        return resultNullObject;
    return mIPropertyMap->RemoveProperty (property);
}

AAX_Result AAX_VPropertyMap::AddPropertyWithIDArray (AAX_EProperty property, const AAX_SPlugInIdentifierTriad* ids,
                                                     uint32_t count)
{
    if (! mIPropertyMapV2)
        return resultUnsupported;
    return mIPropertyMapV2->AddPropertyWithIDArray (property, ids, count);
}

AAX_CBoolean AAX_VPropertyMap::GetPropertyWithIDArray (AAX_EProperty property, const AAX_SPlugInIdentifierTriad** ids,
                                                       uint32_t* count) const
{
    // Like AddPropertyWithIDArray, this lookup depends only on version 2, even though it is read
    // through the same host map.
    if (! mIPropertyMapV2)
        return static_cast<AAX_CBoolean> (AAX_AnswerMissingInterface (0, ids, count));
    return mIPropertyMapV2->GetPropertyWithIDArray (property, ids, count);
}

IACFUnknown* AAX_VPropertyMap::GetIUnknown() const
{
    // Gives the version 1 map's unknown, which is null when the host made no map.
    return mIPropertyMap.Get();
}

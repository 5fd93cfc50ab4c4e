/*
 * Declares the host's descriptor of one effect. The plug-in adds names, categories, component
 * descriptors, procedure pointers, properties, resource info and meter descriptions. The
 * collection's AddEffect takes such a descriptor. Version 2 appends AddControlMIDINode.
 */
#pragma once

#include "AAX_Result.h"
#include "AAX_Types.h"
#include "IACFUnknown.h"

// The host's description of one effect: its names, category, processing
// components and factory procedures.
class AAX_IACFEffectDescriptor : public IACFUnknown
{
public:
    // The component arrives as IACFUnknown, so any object made for
    // AAXCompID_AAXComponentDescriptor fits here.
    virtual AAX_Result AddComponent (IACFUnknown* componentDescriptor) = 0;
    virtual AAX_Result AddName (const char* name) = 0;
    virtual AAX_Result AddCategory (uint32_t category) = 0;
    virtual AAX_Result AddCategoryBypassParameter (uint32_t category, AAX_CParamID parameterID) = 0;
    // procPtr is untyped, so procID alone tells the two sides which procedure it is.
    virtual AAX_Result AddProcPtr (void* procPtr, AAX_CProcPtrID procID) = 0;
    virtual AAX_Result SetProperties (IACFUnknown* propertyMap) = 0;
    virtual AAX_Result AddResourceInfo (AAX_EResourceType type, const char* info) = 0;
    virtual AAX_Result AddMeterDescription (AAX_CTypeID meterID, const char* name, IACFUnknown* propertyMap) = 0;

protected:
    // The destructor is protected, so the object cannot be deleted through this pointer.
    ~AAX_IACFEffectDescriptor() = default;
};

// Appended after the first version's slots. Reaching it needs a pointer obtained with
// IID_IAAXEffectDescriptorV2.
class AAX_IACFEffectDescriptor_V2 : public AAX_IACFEffectDescriptor
{
public:
    virtual AAX_Result AddControlMIDINode (AAX_CTypeID nodeID, AAX_EMIDINodeType nodeType,
                                           const char* nodeName, uint32_t channelMask) = 0;

protected:
    ~AAX_IACFEffectDescriptor_V2() = default;
};

// The component ID names the object for the host's factory. The two interface IDs select its
// versions.
inline constexpr _acfUID AAXCompID_AAXEffectDescriptor { 0x89872C2D, 0x75BC, 0x423F, { 0x40, 0x1B, 0xF9, 0xA1, 0xBA, 0xAD, 0x0C, 0xCA } };
inline constexpr _acfUID IID_IAAXEffectDescriptorV1 { 0x96D42C2D, 0xEBBC, 0x41EF, { 0xD1, 0xCB, 0x49, 0x94, 0x42, 0xE4, 0x0F, 0xDA } };
inline constexpr _acfUID IID_IAAXEffectDescriptorV2 { 0x41ECCC52, 0x416B, 0x4072, { 0x84, 0xBD, 0x40, 0xB0, 0x52, 0x10, 0xA7, 0x4C } };

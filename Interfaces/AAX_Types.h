#pragma once

#include <cstdint>

class IACFUnknown;

// Plain types shared by the plug-in and the host across the AAX interfaces.

using AAX_CBoolean = uint8_t;     // 0 false, anything else true
using AAX_CParamID = const char*; // parameter ID, NUL-terminated
using AAX_CTypeID = uint32_t;     // four-character code, first character in the top byte
using AAX_CFieldIndex = int32_t;  // a field of the processing context, or a packet port
using AAX_CPropertyValue = int32_t;
using AAX_CSelector = uint32_t;
using AAX_CTargetPlatform = int32_t;

// Builds a four-character code such as 'Manu' from its text.
constexpr AAX_CTypeID AAX_FourCharCode (const char (&text)[5])
{
    return (AAX_CTypeID (uint8_t (text[0])) << 24) | (AAX_CTypeID (uint8_t (text[1])) << 16)
         | (AAX_CTypeID (uint8_t (text[2])) << 8) | AAX_CTypeID (uint8_t (text[3]));
}

// Channel layouts of a processing component, numbered by their channel count.
enum AAX_EStemFormat : int32_t
{
    AAX_eStemFormat_None = 0,
    AAX_eStemFormat_Mono = 1,
    AAX_eStemFormat_Stereo = 2
};

enum AAX_EParameterType : int32_t
{
    discreteParameter = 0,
    continuousParameter = 1
};

using AAX_EParameterOrientation = int32_t;

// Who asked for a parameter update.
enum AAX_EUpdateSource : int32_t
{
    AAX_eUpdateSource_Unspecified = 0,
    AAX_eUpdateSource_Parameter = 1,
    AAX_eUpdateSource_Chunk = 2
};

// Priority of a trace message for the host's log.
enum AAX_ETracePriorityHost : int32_t
{
    AAX_eTracePriorityHost_None = 0,
    AAX_eTracePriorityHost_Lowest = 0x01000000,
    AAX_eTracePriorityHost_Low = 0x02000000,
    AAX_eTracePriorityHost_Normal = 0x04000000,
    AAX_eTracePriorityHost_High = 0x08000000,
    AAX_eTracePriorityHost_Critical = 0x10000000
};

enum AAX_EResourceType : int32_t
{
    AAX_eResourceType_None = 0,
    AAX_eResourceType_PageTableFile = 1
};

enum AAX_EMIDINodeType : int32_t
{
    AAX_eMIDINodeType_None = 0,
    AAX_eMIDINodeType_LocalInput = 1,
    AAX_eMIDINodeType_LocalOutput = 2,
    AAX_eMIDINodeType_Global = 3
};

// How the host fills a data-in port: the latest packet only, or every packet in turn.
enum AAX_EDataInPortType : int32_t
{
    AAX_eDataInPortType_Latest = 0,
    AAX_eDataInPortType_Queued = 1
};

enum AAX_EFrameRate : int32_t
{
    AAX_eFrameRate_Undeclared = 0,
    AAX_eFrameRate_24 = 1,
    AAX_eFrameRate_25 = 2,
    AAX_eFrameRate_30 = 3
};

enum AAX_EFeetFramesRate : int32_t
{
    AAX_eFeetFramesRate_Undeclared = 0,
    AAX_eFeetFramesRate_24 = 1,
    AAX_eFeetFramesRate_25 = 2
};

// Texts a GUI may be asked for in place of the host's own.
enum AAX_EPlugInStrings : int32_t
{
    AAX_ePlugInStrings_Name = 0,
    AAX_ePlugInStrings_Clipped = 1
};

enum AAX_EHighlightColor : int32_t
{
    AAX_eHighlightColor_None = 0,
    AAX_eHighlightColor_Red = 1,
    AAX_eHighlightColor_Blue = 2,
    AAX_eHighlightColor_Green = 3,
    AAX_eHighlightColor_Yellow = 4
};

struct AAX_Point
{
    float x;
    float y;
};

struct AAX_Rect
{
    float x;
    float y;
    float width;
    float height;
};

struct AAX_CMidiPacket
{
    uint32_t timestamp; // samples from the start of the block
    uint32_t length;    // bytes used in data
    uint8_t data[4];
    AAX_CBoolean isImmediate;
};

struct AAX_SPlugInIdentifierTriad
{
    AAX_CTypeID manufacturerID;
    AAX_CTypeID productID;
    AAX_CTypeID plugInID;
};

// Parameters of the host's processing-time helpers.
class AAX_IDma
{
public:
    enum EMode : int32_t
    {
        eMode_None = 0,
        eMode_Burst = 1,
        eMode_Gather = 2,
        eMode_Scatter = 3
    };
};

// Opaque record the host passes to a hybrid render call.
struct AAX_SHybridRenderInfo;

// Procedures the plug-in hands the host in its description.

// Processes one block for `count` instances; each entry points at an
// instance's processing context.
using AAX_CProcessProc = void (*) (void* const* contexts, uint32_t count);

enum AAX_EInstanceInitAction : int32_t
{
    AAX_eInstanceInitAction_Add = 0,
    AAX_eInstanceInitAction_Remove = 1
};

using AAX_CInstanceInitProc = int32_t (*) (const void* context, int32_t action);
using AAX_CBackgroundProc = int32_t (*)();

// Creates an effect-parameters or GUI object, or answers null when it cannot.
using AAX_CCreateObjectProc = IACFUnknown* (*)();

// Which factory procedure AddProcPtr registers.
using AAX_CProcPtrID = const char*;
inline constexpr AAX_CProcPtrID AAX_ProcPtrID_CreateEffectParameters = "CreateEffectParameters";
inline constexpr AAX_CProcPtrID AAX_ProcPtrID_CreateEffectGUI = "CreateEffectGUI";

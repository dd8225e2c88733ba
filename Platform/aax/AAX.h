// Our AAX plug-in interface: the basic types, result codes, ids, property numbers and records
// shared by a plug-in and its host. Written for this code base only: it covers what the wrapper
// calls and relies on, and the host side that our test host implements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

typedef int32_t AAX_Result;
typedef uint32_t AAX_CTypeID;      // four-character codes
typedef const char* AAX_CParamID;  // parameter ids are zero-terminated texts
typedef int32_t AAX_CFieldIndex;   // a pointer-sized slot of a context record
typedef int32_t AAX_CPropertyValue;
typedef uint32_t AAX_CProcPtrID;
typedef float AAX_CSampleRate;
typedef uint8_t AAX_CBoolean;

enum AAX_EResult : AAX_Result
{
    AAX_SUCCESS = 0,
    AAX_ERROR_INVALID_PARAMETER_ID = -20001,
    AAX_ERROR_NULL_OBJECT = -20004,
    AAX_ERROR_INVALID_CHUNK_INDEX = -20006,
    AAX_ERROR_INVALID_CHUNK_ID = -20007,
    // A chunk that does not fit its record, or has no data.
    AAX_ERROR_INVALID_CHUNK_SIZE = -20008,
    AAX_ERROR_NOT_INITIALIZED = -20011,
};

constexpr AAX_CTypeID AAX_FourCC(char a, char b, char c, char d)
{
    return ((uint32_t)(uint8_t)a << 24) | ((uint32_t)(uint8_t)b << 16) | ((uint32_t)(uint8_t)c << 8) |
           (uint32_t)(uint8_t)d;
}

// Stem formats: the low 16 bits count the channels.
enum AAX_EStemFormat : AAX_CPropertyValue
{
    AAX_eStemFormat_Mono = 1,
    AAX_eStemFormat_Stereo = 0x10002,
};

inline int AAX_StemChannelCount(AAX_CPropertyValue format)
{
    return format & 0xFFFF;
}

enum AAX_EProperty : int32_t
{
    AAX_eProperty_ManufacturerID = 11,
    AAX_eProperty_ProductID = 12,
    AAX_eProperty_PlugInID_Native = 13,
    AAX_eProperty_PlugInID_FourCC = 14,
    AAX_eProperty_InputStemFormat = 51,
    AAX_eProperty_OutputStemFormat = 52,
    AAX_eProperty_CanBypass = 60,
    AAX_eProperty_UsesClientGUI = 151,  // the host draws a generic editor
};

enum AAX_EPlugInCategory : uint32_t
{
    AAX_ePlugInCategory_SWGenerators = 0x800,
    AAX_ePlugInCategory_Effect = 0x2000,
};

enum AAX_EMIDINodeType : int32_t
{
    AAX_eMIDINodeType_LocalInput = 0,
    AAX_eMIDINodeType_Transport = 3,
};

// Proc pointers registered with an effect: factories of its objects.
enum AAX_EProcPtrID : AAX_CProcPtrID
{
    AAX_eProcPtrID_Create_EffectParameters = 0,
    AAX_eProcPtrID_Create_EffectGUI = 1,
};

enum AAX_EResourceType : int32_t
{
    AAX_eResourceType_PageTable = 1,
};

// On Linux the native view is an X11 window id, handed over as a pointer.
enum AAX_EViewContainer_Type : int32_t
{
    AAX_eViewContainer_Type_NULL = 0,
    AAX_eViewContainer_Type_NativeView = 1,
};

enum AAX_EParameterType : int32_t
{
    AAX_eParameterType_Continuous = 0,
    AAX_eParameterType_Discrete = 1,
};

enum AAX_EUpdateSource : int32_t
{
    AAX_eUpdateSource_Unspecified = 0,
    AAX_eUpdateSource_Chunk = 1,
};

enum AAX_EHighlightColor : int32_t
{
    AAX_eHighlightColor_Red = 0,
    AAX_eHighlightColor_Blue = 1,
    AAX_eHighlightColor_Green = 2,
    AAX_eHighlightColor_Yellow = 3,
};

enum AAX_EPlugInStrings : int32_t
{
    AAX_ePlugInStrings_Analysis = 0,
};

// The slot of a context record's member: every member is one pointer.
#define AAX_FIELD_INDEX(Struct, member) ((AAX_CFieldIndex)(offsetof(Struct, member) / sizeof(void*)))

// Sizes in the host's views: vertical first.
struct AAX_Point
{
    float vert = 0;
    float horz = 0;
};

struct AAX_Rect
{
    float top = 0;
    float left = 0;
    float width = 0;
    float height = 0;
};

// A text handed across the interface.
class AAX_IString
{
public:
    virtual uint32_t Length() const = 0;
    virtual const char* Get() const = 0;
    virtual void Set(const char* text) = 0;

protected:
    ~AAX_IString() = default;
};

class AAX_CString final : public AAX_IString
{
public:
    AAX_CString() = default;
    AAX_CString(const char* text) : text(text ? text : "") {}
    uint32_t Length() const override { return (uint32_t)text.size(); }
    const char* Get() const override { return text.c_str(); }
    void Set(const char* t) override { text = t ? t : ""; }
    const std::string& StdString() const { return text; }
    bool operator==(const char* other) const { return other && text == other; }

private:
    std::string text;
};

// A chunk record as the host allocates it: this header, then fCapacity bytes of data, of which
// fSize are in use. The host sets fCapacity; a plug-in never writes past it.
struct AAX_SPlugInChunk
{
    int32_t fSize = 0;
    int32_t fVersion = 0;
    AAX_CTypeID fManufacturerID = 0;
    AAX_CTypeID fProductID = 0;
    AAX_CTypeID fPlugInID = 0;
    AAX_CTypeID fChunkID = 0;
    unsigned char fName[32] = {};
    int32_t fCapacity = 0;

    char* Data() { return reinterpret_cast<char*>(this + 1); }
    const char* Data() const { return reinterpret_cast<const char*>(this + 1); }
};

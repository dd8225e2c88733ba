// VST 2.4 plug-in interface: records, opcodes and constants.
// Written from the public description of the interface; layouts, field order, sizes and
// numbers follow the public ABI so that third-party hosts and plug-ins interoperate.
#pragma once

#include <cstddef>
#include <cstdint>

#define VSTCALLBACK

// Fixed-width aliases keep every record the same size under each compiler. VstIntPtr is
// pointer-sized so that the value argument of dispatcher and host calls can carry a pointer, as
// effSetSpeakerArrangement does.
typedef int32_t VstInt32;
typedef int16_t VstInt16;
typedef intptr_t VstIntPtr;

// AudioEffectX::getVstVersion returns this by default.
enum { kVstVersion = 2400 };

// Packs four characters with the first one highest: the first argument lands in bits 24 to 31 and
// the last in bits 0 to 7. Each char passes through uint8_t first, so a negative char is not
// sign-extended into the upper bits.
constexpr VstInt32 VstFourCC(char a, char b, char c, char d)
{
    return (VstInt32)(((uint32_t)(uint8_t)a << 24) | ((uint32_t)(uint8_t)b << 16) |
                      ((uint32_t)(uint8_t)c << 8) | (uint32_t)(uint8_t)d);
}

// The AudioEffect constructor writes this into AEffect::magic.
constexpr VstInt32 kEffectMagic = VstFourCC('V', 's', 't', 'P');

struct AEffect;

// Both directions share the same six-argument shape. The opcode decides what index, value, ptr and
// opt mean, and the pointer-sized return carries either a number or a pointer; for example,
// audioMasterGetTime answers with a VstTimeInfo address.
typedef VstIntPtr (VSTCALLBACK *audioMasterCallback)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                     VstIntPtr value, void* ptr, float opt);
typedef VstIntPtr (VSTCALLBACK *AEffectDispatcherProc)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                       VstIntPtr value, void* ptr, float opt);
// Process calls take one buffer per channel, each sampleFrames long.
typedef void (VSTCALLBACK *AEffectProcessProc)(AEffect* effect, float** inputs, float** outputs,
                                               VstInt32 sampleFrames);
typedef void (VSTCALLBACK *AEffectProcessDoubleProc)(AEffect* effect, double** inputs, double** outputs,
                                                     VstInt32 sampleFrames);
typedef void (VSTCALLBACK *AEffectSetParameterProc)(AEffect* effect, VstInt32 index, float parameter);
typedef float (VSTCALLBACK *AEffectGetParameterProc)(AEffect* effect, VstInt32 index);

// Entry point type of a plug-in bundle.
typedef AEffect* (*VstPluginMainProc)(audioMasterCallback audioMaster);

// The record the host sees. Every field's offset is part of the binary interface and is checked
// for 64-bit builds at the end of this header. Fields must not be reordered, resized or removed;
// the reserved and future bytes keep later fields and the total size in place.
struct AEffect
{
    VstInt32 magic;
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process;  // accumulating process, deprecated in 2.4
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    // Counts reported to the host. AudioEffect sets the first two from its constructor arguments
    // and the I/O counts through setNumInputs and setNumOutputs.
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    // Bits from VstAEffectFlags; in the plug-in classes they change only through
    // AudioEffect::setFlag.
    VstInt32 flags;
    VstIntPtr resvd1;
    VstIntPtr resvd2;
    VstInt32 initialDelay;
    VstInt32 realQualities;
    VstInt32 offQualities;
    float ioRatio;
    // Points back at the owning AudioEffect; each trampoline in AudioEffect.cpp casts it to reach
    // the virtual methods.
    void* object;
    void* user;
    // Set by setUniqueID; otherwise it stays at zero from the constructor's memset.
    VstInt32 uniqueID;
    VstInt32 version;
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    // Zeroed by the constructor; it pads the record to 192 bytes on 64-bit builds.
    char future[56];
};

// Each value is a single bit, so flags combine with | and clear with &~. setEditor drives
// effFlagsHasEditor, canProcessReplacing and programsAreChunks drive the next two, and
// AudioEffectX::resume reads effFlagsIsSynth.
enum VstAEffectFlags
{
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12,
};

// Values are implicit and sequential from 0, and those numbers are the wire format:
// effProcessEvents is 25 only because 25 entries precede it. Deprecated entries stay as
// placeholders, since deleting or inserting one would shift every later opcode.
enum AEffectOpcodes
{
    effOpen = 0,
    effClose,
    effSetProgram,
    effGetProgram,
    effSetProgramName,
    effGetProgramName,
    effGetParamLabel,
    effGetParamDisplay,
    effGetParamName,
    effGetVu,  // deprecated
    effSetSampleRate,
    effSetBlockSize,
    effMainsChanged,
    effEditGetRect,
    effEditOpen,
    effEditClose,
    effEditDraw,   // deprecated
    effEditMouse,  // deprecated
    effEditKey,    // deprecated
    effEditIdle,
    effEditTop,    // deprecated
    effEditSleep,  // deprecated
    effIdentify,   // deprecated
    effGetChunk,
    effSetChunk,
    effProcessEvents,
    effCanBeAutomated,
    effString2Parameter,
    effGetNumProgramCategories,  // deprecated
    effGetProgramNameIndexed,
    effCopyProgram,     // deprecated
    effConnectInput,    // deprecated
    effConnectOutput,   // deprecated
    effGetInputProperties,
    effGetOutputProperties,
    effGetPlugCategory,
    effGetCurrentPosition,     // deprecated
    effGetDestinationBuffer,   // deprecated
    effOfflineNotify,
    effOfflinePrepare,
    effOfflineRun,
    effProcessVarIo,
    effSetSpeakerArrangement,
    effSetBlockSizeAndSampleRate,  // deprecated
    effSetBypass,
    effGetEffectName,
    effGetErrorText,  // deprecated
    effGetVendorString,
    effGetProductString,
    effGetVendorVersion,
    effVendorSpecific,
    effCanDo,
    effGetTailSize,
    effIdle,           // deprecated
    effGetIcon,        // deprecated
    effSetViewPosition,  // deprecated
    effGetParameterProperties,
    effKeysRequired,   // deprecated
    effGetVstVersion,
    effEditKeyDown,
    effEditKeyUp,
    effSetEditKnobMode,
    effGetMidiProgramName,
    effGetCurrentMidiProgram,
    effGetMidiProgramCategory,
    effHasMidiProgramsChanged,
    effGetMidiKeyName,
    effBeginSetProgram,
    effEndSetProgram,
    effGetSpeakerArrangement,
    effShellGetNextPlugin,
    effStartProcess,
    effStopProcess,
    effSetTotalSampleToProcess,
    effSetPanLaw,
    effBeginLoadBank,
    effBeginLoadProgram,
    effSetProcessPrecision,
    effGetNumMidiInputChannels,
    effGetNumMidiOutputChannels,
};

// Numbered the same way as the plug-in opcodes; audioMasterUnused5 holds the value 5 so that
// audioMasterWantMidi stays at 6.
enum AudioMasterOpcodes
{
    audioMasterAutomate = 0,
    audioMasterVersion,
    audioMasterCurrentId,
    audioMasterIdle,
    audioMasterPinConnected,  // deprecated
    audioMasterUnused5,
    audioMasterWantMidi,      // deprecated in 2.4, still sent
    audioMasterGetTime,
    audioMasterProcessEvents,
    audioMasterSetTime,       // deprecated
    audioMasterTempoAt,       // deprecated
    audioMasterGetNumAutomatableParameters,
    audioMasterGetParameterQuantization,
    audioMasterIOChanged,
    audioMasterNeedIdle,      // deprecated
    audioMasterSizeWindow,
    audioMasterGetSampleRate,
    audioMasterGetBlockSize,
    audioMasterGetInputLatency,
    audioMasterGetOutputLatency,
    audioMasterGetPreviousPlug,
    audioMasterGetNextPlug,
    audioMasterWillReplaceOrAccumulate,
    audioMasterGetCurrentProcessLevel,
    audioMasterGetAutomationState,
    audioMasterOfflineStart,
    audioMasterOfflineRead,
    audioMasterOfflineWrite,
    audioMasterOfflineGetCurrentPass,
    audioMasterOfflineGetCurrentMetaPass,
    audioMasterSetOutputSampleRate,
    audioMasterGetOutputSpeakerArrangement,
    audioMasterGetVendorString,
    audioMasterGetProductString,
    audioMasterGetVendorVersion,
    audioMasterVendorSpecific,
    audioMasterSetIcon,
    audioMasterCanDo,
    audioMasterGetLanguage,
    audioMasterOpenWindow,
    audioMasterCloseWindow,
    audioMasterGetDirectory,
    audioMasterUpdateDisplay,
    audioMasterBeginEdit,
    audioMasterEndEdit,
    audioMasterOpenFileSelector,
    audioMasterCloseFileSelector,
    audioMasterEditFile,
    audioMasterGetChunkFile,
    audioMasterGetInputSpeakerArrangement,
};

// String lengths without the terminator.
enum VstStringConstants
{
    // A buffer for one of these strings needs one byte more, e.g. 25 bytes for a program name.
    kVstMaxProgNameLen = 24,
    kVstMaxParamStrLen = 8,
    kVstMaxVendorStrLen = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxEffectNameLen = 32,
    kVstMaxLabelLen = 64,
    kVstMaxShortLabelLen = 8,
};

// Generic event header, 32 bytes: four ints (16) plus 16 data bytes. VstMidiEvent starts with the
// same four fields and has the same size, so a list of pointers to this type can hold either.
struct VstEvent
{
    VstInt32 type;
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    char data[16];
};

enum VstEventTypes
{
    kVstMidiType = 1,
    kVstSysExType = 6,
};

// Only numEvents entries are meaningful. The array is declared with two only so the record has a
// fixed size, and readers index up to numEvents.
struct VstEvents
{
    VstInt32 numEvents;
    VstIntPtr reserved;
    VstEvent* events[2];  // variable length
};

struct VstMidiEvent
{
    VstInt32 type;
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    VstInt32 noteLength;
    VstInt32 noteOffset;
    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

enum VstMidiEventFlags
{
    kVstMidiEventIsRealtime = 1 << 0,
};

// 88 bytes: eight doubles (64) and six 32-bit ints (24). flags holds VstTimeInfoFlags bits,
// including the Valid bits for the optional groups of fields.
struct VstTimeInfo
{
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    VstInt32 timeSigNumerator;
    VstInt32 timeSigDenominator;
    VstInt32 smpteOffset;
    VstInt32 smpteFrameRate;
    VstInt32 samplesToNextClock;
    VstInt32 flags;
};

// Bits 4 and 5 have no name here; each value is fixed by the interface rather than by its
// position.
enum VstTimeInfoFlags
{
    kVstTransportChanged = 1,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstAutomationWriting = 1 << 6,
    kVstAutomationReading = 1 << 7,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15,
};

// 128 bytes in total: 64 + 4 + 4 + 8 + 48.
struct VstPinProperties
{
    char label[kVstMaxLabelLen];
    VstInt32 flags;
    VstInt32 arrangementType;
    char shortLabel[kVstMaxShortLabelLen];
    char future[48];
};

enum VstPinPropertiesFlags
{
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2,
};

enum VstPlugCategory
{
    kPlugCategUnknown = 0,
    kPlugCategEffect,
    kPlugCategSynth,
    kPlugCategAnalysis,
    kPlugCategMastering,
    kPlugCategSpacializer,
    kPlugCategRoomFx,
    kPlugSurroundFx,
    kPlugCategRestoration,
    kPlugCategOfflineProcess,
    kPlugCategShell,
    kPlugCategGenerator,
};

// 112 bytes: four floats (16), the name (64), the type (4) and 28 reserved.
struct VstSpeakerProperties
{
    float azimuth;
    float elevation;
    float radius;
    float reserved;
    char name[64];
    VstInt32 type;
    char future[28];
};

// Declared with eight speakers; numChannels says how many are in use.
struct VstSpeakerArrangement
{
    VstInt32 type;
    VstInt32 numChannels;
    VstSpeakerProperties speakers[8];  // variable length
};

enum VstSpeakerArrangementType
{
    kSpeakerArrUserDefined = -2,
    kSpeakerArrEmpty = -1,
    kSpeakerArrMono = 0,
    kSpeakerArrStereo = 1,
};

// Stores edges, not origin and size: width is right − left and height is bottom − top, each
// limited to 16 bits.
struct ERect
{
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};

// Virtual keys and modifiers of VstKeyCode (the values of the VST 2.4 interface).
enum VstVirtualKey
{
    // Sequential from 1; as with the opcodes, each entry's position fixes its value.
    VKEY_BACK = 1,
    VKEY_TAB,
    VKEY_CLEAR,
    VKEY_RETURN,
    VKEY_PAUSE,
    VKEY_ESCAPE,
    VKEY_SPACE,
    VKEY_NEXT,
    VKEY_END,
    VKEY_HOME,
    VKEY_LEFT,
    VKEY_UP,
    VKEY_RIGHT,
    VKEY_DOWN,
    VKEY_PAGEUP,
    VKEY_PAGEDOWN,
    VKEY_SELECT,
    VKEY_PRINT,
    VKEY_ENTER,
    VKEY_SNAPSHOT,
    VKEY_INSERT,
    VKEY_DELETE,
    VKEY_HELP,
    VKEY_NUMPAD0,
    VKEY_NUMPAD1,
    VKEY_NUMPAD2,
    VKEY_NUMPAD3,
    VKEY_NUMPAD4,
    VKEY_NUMPAD5,
    VKEY_NUMPAD6,
    VKEY_NUMPAD7,
    VKEY_NUMPAD8,
    VKEY_NUMPAD9,
    VKEY_MULTIPLY,
    VKEY_ADD,
    VKEY_SEPARATOR,
    VKEY_SUBTRACT,
    VKEY_DECIMAL,
};

// Bits that combine in VstKeyCode::modifier.
enum VstModifierKey
{
    MODIFIER_SHIFT = 1 << 0,
    MODIFIER_ALTERNATE = 1 << 1,
    MODIFIER_COMMAND = 1 << 2,
    MODIFIER_CONTROL = 1 << 3,
};

// AudioEffectX::dispatcher builds one from a key opcode: character from index, virt from value and
// modifier from opt, the last two cut to one byte.
struct VstKeyCode
{
    VstInt32 character;
    unsigned char virt;
    unsigned char modifier;
};

// The layouts below are what third-party binaries expect on x86_64.
static_assert(sizeof(void*) != 8 || sizeof(AEffect) == 192, "AEffect layout");
// On x86_64 the offsets add up as follows. magic plus padding takes 8 bytes and four pointers
// reach 40. Five counts reach 60, padded to 64, and two reserved fields reach 80. Three ints and
// ioRatio reach 96, where object sits. object and user reach 112 for uniqueID, and uniqueID with
// version reaches 120. The two process pointers and 56 future bytes end at 192.
static_assert(sizeof(void*) != 8 || offsetof(AEffect, object) == 96, "AEffect::object offset");
static_assert(sizeof(void*) != 8 || offsetof(AEffect, uniqueID) == 112, "AEffect::uniqueID offset");
static_assert(sizeof(void*) != 8 || offsetof(AEffect, processReplacing) == 120, "AEffect::processReplacing");
static_assert(sizeof(VstTimeInfo) == 88, "VstTimeInfo layout");
// Six ints (24) plus eight one-byte fields make 32.
static_assert(sizeof(VstMidiEvent) == 32, "VstMidiEvent layout");
static_assert(sizeof(VstEvent) == 32, "VstEvent layout");
static_assert(sizeof(VstPinProperties) == 128, "VstPinProperties layout");
static_assert(sizeof(VstSpeakerProperties) == 112, "VstSpeakerProperties layout");
static_assert(sizeof(ERect) == 8, "ERect layout");

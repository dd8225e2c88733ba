/*
 * Connects the C-style AEffect record to C++ plug-in objects. The functions in the anonymous
 * namespace are the pointers the constructor stores in the record. Each one casts AEffect::object
 * back to the AudioEffect and calls the matching virtual method, so a host call travels from
 * record to trampoline to virtual override. AudioEffect::dispatcher maps 1.x opcodes to virtual
 * calls, and AudioEffectX::dispatcher handles the 2.x ones before falling back to it. Calls toward
 * the host all go through callHost with an opcode from AudioMasterOpcodes.
 */
#include "AudioEffect.h"

#include <cstring>

namespace {

// Handles effClose itself. The object's dispatcher, and so close(), runs while the object is still
// whole; then the object is deleted. That also frees cEffect, because it is a member, so once 1 is
// returned the host's AEffect pointer no longer points at a live record. A null object answers 0
// to every opcode.
VstIntPtr VSTCALLBACK DispatchProc(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt)
{
    auto* effect = static_cast<AudioEffect*>(e->object);
    if (!effect)
        return 0;
    if (opcode == effClose)
    {
        effect->dispatcher(opcode, index, value, ptr, opt);
        delete effect;
        return 1;
    }
    return effect->dispatcher(opcode, index, value, ptr, opt);
}

void VSTCALLBACK SetParameterProc(AEffect* e, VstInt32 index, float value)
{
    // object was stored as an AudioEffect* in the base constructor, so casting the void* back to
    // that exact type, not to a derived class, is what yields the right address.
    static_cast<AudioEffect*>(e->object)->setParameter(index, value);
}

float VSTCALLBACK GetParameterProc(AEffect* e, VstInt32 index)
{
    return static_cast<AudioEffect*>(e->object)->getParameter(index);
}

void VSTCALLBACK ProcessReplacingProc(AEffect* e, float** inputs, float** outputs, VstInt32 frames)
{
    static_cast<AudioEffect*>(e->object)->processReplacing(inputs, outputs, frames);
}

void VSTCALLBACK ProcessDoubleProc(AEffect* e, double** inputs, double** outputs, VstInt32 frames)
{
    static_cast<AudioEffect*>(e->object)->processDoubleReplacing(inputs, outputs, frames);
}

// The accumulating call of 1.x hosts; this interface version processes by replacing only.
void VSTCALLBACK ProcessAccumulatingProc(AEffect*, float**, float**, VstInt32) {}

}  // namespace

// Runs before any derived constructor, so subclasses adjust the record afterwards with
// setUniqueID, setNumInputs and the like.
AudioEffect::AudioEffect(audioMasterCallback master, VstInt32 programs, VstInt32 params)
    : audioMaster(master), numPrograms(programs), numParams(params)
{
    // Zeroing first leaves flags, uniqueID, initialDelay, the reserved fields and future at 0
    // unless they are set below or by a subclass.
    std::memset(&cEffect, 0, sizeof(cEffect));
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = DispatchProc;
    cEffect.process = ProcessAccumulatingProc;
    cEffect.setParameter = SetParameterProc;
    cEffect.getParameter = GetParameterProc;
    cEffect.numPrograms = programs;
    cEffect.numParams = params;
    // The defaults are one input and two outputs; a subclass with other counts must call
    // setNumInputs or setNumOutputs.
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.ioRatio = 1.f;
    cEffect.object = this;
    cEffect.user = nullptr;
    cEffect.version = 1;
    cEffect.processReplacing = ProcessReplacingProc;
    cEffect.processDoubleReplacing = ProcessDoubleProc;
}

AudioEffect::~AudioEffect()
{
    delete editor;
}

// The local value changes first, then the host gets audioMasterAutomate with the index and the new
// value in opt. Without a host, callHost returns 0 and only the local change happens.
void AudioEffect::setParameterAutomated(VstInt32 index, float value)
{
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

// A host that answers 0, or no host at all, is reported as version 1.
VstInt32 AudioEffect::getMasterVersion()
{
    VstInt32 version = (VstInt32)callHost(audioMasterVersion);
    return version ? version : 1;
}

void AudioEffect::masterIdle()
{
    callHost(audioMasterIdle);
}

bool AudioEffect::beginEdit(VstInt32 index)
{
    return callHost(audioMasterBeginEdit, index) != 0;
}

bool AudioEffect::endEdit(VstInt32 index)
{
    return callHost(audioMasterEndEdit, index) != 0;
}

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    (void)opt;
    // Opcodes not listed fall to the default and answer 0, so a plain AudioEffect answers 0 to
    // every 2.x opcode.
    switch (opcode)
    {
    case effOpen:
        open();
        return 0;
    case effClose:
        close();
        return 0;
    case effSetProgram:
        // Out-of-range programs are ignored. With numPrograms 4, values 0 to 3 reach setProgram,
        // while 4 or -1 do nothing; 0 is returned either way.
        if (value >= 0 && value < numPrograms)
            setProgram((VstInt32)value);
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        setProgramName(static_cast<char*>(ptr));
        return 0;
    case effGetProgramName:
        getProgramName(static_cast<char*>(ptr));
        return 0;
    case effGetParamLabel:
        getParameterLabel(index, static_cast<char*>(ptr));
        return 0;
    case effGetParamDisplay:
        getParameterDisplay(index, static_cast<char*>(ptr));
        return 0;
    case effGetParamName:
        getParameterName(index, static_cast<char*>(ptr));
        return 0;
    // The sample rate arrives in opt, not in value.
    case effSetSampleRate:
        setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        setBlockSize((VstInt32)value);
        return 0;
    // A nonzero value switches processing on through resume; zero switches it off through suspend.
    case effMainsChanged:
        if (value)
            resume();
        else
            suspend();
        return 0;
    case effEditGetRect:
        // Editor opcodes answer 0 when no editor is set; otherwise the editor's bool becomes 1 or
        // 0.
        return editor ? editor->getRect(static_cast<ERect**>(ptr)) : 0;
    case effEditOpen:
        return editor ? editor->open(ptr) : 0;
    case effEditClose:
        if (editor)
            editor->close();
        return 0;
    case effEditDraw:
        if (editor)
            editor->draw(static_cast<ERect*>(ptr));
        return 0;
    case effEditIdle:
        if (editor)
            editor->idle();
        return 0;
    // A nonzero index becomes the bool argument. For effSetChunk the byte count comes in value and
    // the data in ptr.
    case effGetChunk:
        return getChunk(static_cast<void**>(ptr), index != 0);
    case effSetChunk:
        return setChunk(ptr, (VstInt32)value, index != 0);
    default:
        return 0;
    }
}

// Checked before the base switch. Any opcode not listed here, including all 1.x ones, goes on to
// AudioEffect::dispatcher.
VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    switch (opcode)
    {
    case effProcessEvents:
        return processEvents(static_cast<VstEvents*>(ptr));
    case effCanBeAutomated:
        return canParameterBeAutomated(index) ? 1 : 0;
    case effString2Parameter:
        return string2parameter(index, static_cast<char*>(ptr)) ? 1 : 0;
    case effGetProgramNameIndexed:
        return getProgramNameIndexed((VstInt32)value, index, static_cast<char*>(ptr)) ? 1 : 0;
    case effGetInputProperties:
        return getInputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetOutputProperties:
        return getOutputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetPlugCategory:
        return getPlugCategory();
    // This opcode carries pointers: the input arrangement comes in value, which is pointer-sized
    // for this purpose, and the output arrangement in ptr.
    case effSetSpeakerArrangement:
        return setSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement*>(value),
                                     static_cast<VstSpeakerArrangement*>(ptr))
                   ? 1
                   : 0;
    case effGetSpeakerArrangement:
        return getSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement**>(value),
                                     static_cast<VstSpeakerArrangement**>(ptr))
                   ? 1
                   : 0;
    case effSetBypass:
        return setBypass(value != 0) ? 1 : 0;
    case effGetEffectName:
        return getEffectName(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetVendorString:
        return getVendorString(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetProductString:
        return getProductString(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetVendorVersion:
        return getVendorVersion();
    case effVendorSpecific:
        return vendorSpecific(index, value, ptr, opt);
    case effCanDo:
        // A null query string answers 0 without calling canDo.
        return ptr ? canDo(static_cast<char*>(ptr)) : 0;
    case effGetTailSize:
        return getTailSize();
    case effGetVstVersion:
        return getVstVersion();
    case effEditKeyDown:
    case effEditKeyUp:
        if (editor)
        {
            // The key code is rebuilt from the three scalar arguments; the casts truncate any
            // value or opt above 255.
            VstKeyCode key{index, (unsigned char)value, (unsigned char)opt};
            return (opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key)) ? 1 : 0;
        }
        return 0;
    case effSetEditKnobMode:
        return editor ? (editor->setKnobMode((VstInt32)value) ? 1 : 0) : 0;
    case effGetNumMidiInputChannels:
        return getNumMidiInputChannels();
    case effGetNumMidiOutputChannels:
        return getNumMidiOutputChannels();
    case effStartProcess:
        return startProcess();
    case effStopProcess:
        return stopProcess();
    case effSetProcessPrecision:
        return setProcessPrecision((VstInt32)value) ? 1 : 0;
    case effBeginSetProgram:
        return beginSetProgram();
    case effEndSetProgram:
        return endSetProgram();
    default:
        return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

// Replaces the base resume, which does nothing. A plug-in flagged as a synth, or one whose canDo
// answers exactly 1 to receiveVstMidiEvent, asks the host for events each time processing is
// switched on. canDo takes char*, hence the const_cast; the default canDo returns 0.
void AudioEffectX::resume()
{
    if ((cEffect.flags & effFlagsIsSynth) || canDo(const_cast<char*>("receiveVstMidiEvent")) == 1)
        wantEvents();
}

VstTimeInfo* AudioEffectX::getTimeInfo(VstInt32 filter)
{
    // The host answers with a pointer carried in a VstIntPtr; the result is null when there is no
    // host.
    return reinterpret_cast<VstTimeInfo*>(callHost(audioMasterGetTime, 0, filter));
}

bool AudioEffectX::wantEvents(VstInt32 filter)
{
    return callHost(audioMasterWantMidi, 0, filter) != 0;
}

bool AudioEffectX::updateDisplay()
{
    return callHost(audioMasterUpdateDisplay) != 0;
}

bool AudioEffectX::sizeWindow(VstInt32 width, VstInt32 height)
{
    return callHost(audioMasterSizeWindow, width, height) != 0;
}

bool AudioEffectX::canHostDo(char* text)
{
    // The query goes in ptr, and any nonzero host answer counts as yes.
    return callHost(audioMasterCanDo, 0, 0, text) != 0;
}

bool AudioEffectX::ioChanged()
{
    return callHost(audioMasterIOChanged) != 0;
}

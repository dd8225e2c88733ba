// The parameter model and state of one effect instance.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "Products.h"
#include "utilities/AccessLock.h"
#include "utilities/Relaxed.h"

class CVstWrapper;
class CBaseEditor;

// Terms of the curve formulas, computed once per declaration.
struct CPrecalc
{
    float range = 1.f;   // maximum - minimum
    float k1 = 0.f;      // ln(range + 1)               (curves 1 and 2)
    float k2 = 0.f;      // log2(maximum / minimum)     (curves 1 and 2)
    float rangeR = 0.f;  // 1 / range
    float k1R = 0.f;
    float k2R = 0.f;
};

struct CParameterInfo
{
    int32_t curve = kCurveLinear;
    char name[24] = {};
    float minimum = 0.f;
    float maximum = 1.f;
    CRelaxed<float> value = 0.f;  // the one stored value, in the parameter's unit
    float exponent = 1.f;
    float defaultValue = 0.f;
    float smoothingMs = 50.f;
    CRelaxed<float> smoothed = 0.f;  // smoothed scaled value, once per sub-block
    bool locked = false;
    CPrecalc precalc;
    Decorator decorator = nullptr;
};

struct CParamSmoother
{
    float a = 0.f;  // weight of the target
    float b = 0.f;  // weight of the previous value
    CRelaxed<float> current = 0.f;
    // The target is converted only when the stored value changed (audio thread only).
    float convertedValue = std::numeric_limits<float>::quiet_NaN();
    float target = 0.f;
};

constexpr int MAX_MODULATION_SOURCES = 25;

// Modulation hook: no product fills one.
struct MODULATION
{
    int32_t count = 0;
    const float* sources[MAX_MODULATION_SOURCES] = {};
    float amounts[MAX_MODULATION_SOURCES] = {};
};

constexpr int MIDI_CONTROLLERS = 128;
constexpr int PROGRAM_PATH_SIZE = 2048;

class CBaseEffect
{
public:
    explicit CBaseEffect(CVstWrapper* wrapper);
    virtual ~CBaseEffect();
    CBaseEffect(const CBaseEffect&) = delete;
    CBaseEffect& operator=(const CBaseEffect&) = delete;

    // Virtual operations, in their slot order.
    virtual MODULATION* GetParameterModulation(int index);
    virtual float* GetModulationBuffer(int index);
    virtual void OnSetParameter(int index, float value);
    virtual void GetParameterName(int index, char* text);
    virtual void GetParameterTextValue(int index, char* text);
    virtual int SetChunk(void* data, int size, bool isPreset);
    virtual void GetChunk(void** data, int* size, bool isPreset);
    virtual void SetSampleRate(float rate);
    virtual void SetBlockSize(int n);
    virtual void SetHostTempo(float tempo);
    virtual void SetHostSamplePos(float position);
    virtual void SetLatency(int samples);
    virtual void RequestUpdateDisplay();
    virtual bool ResizeWindow(int width, int height);
    virtual void OnTransportStart();
    virtual void OnTransportStop();
    virtual bool IsTransportPlaying();
    virtual void Reset();
    virtual void PreProcess(int n);
    virtual void Process(float* left, float* right, int n);
    virtual void ResetRawParameterBlock(int id);
    virtual void LoadPreset(const char* path);
    virtual void SavePreset(const char* path);
    virtual void ResetPreset();
    virtual void OnMidiCC(int controller, float value);
    virtual void ActivateMidiLearn(int index, bool on);
    virtual int IsMidiLearnActive();
    virtual int GetAssignedMidiCC(int index);
    virtual void RemoveAssignedMidiCC(int index);

    // Set-up.
    void SetParameterInfo(int index, int curve, const char* name, float minimum, float maximum,
                          float defaultValue, Decorator decorator, float smoothingMs, float exponent);
    void SetParameterLock(int index, bool locked);
    bool GetParameterLock(int index) const;
    CParameterInfo* GetParameterInfo(int index);
    void SetEditor(CBaseEditor* e) { editor = e; }
    CBaseEditor* GetEditor() const { return editor; }
    CVstWrapper* GetWrapper() const { return wrapper; }
    int GetNumParameters() const { return numParameters; }

    // Values.
    float GetParameterScaled(int index, bool smoothed, bool withModulation);
    float GetParameterUnscaled(int index, bool smoothed, bool withModulation);
    void SetParameterScaled(int index, float x);
    void SetParameterUnscaled(int index, float v);
    void UpdateParameter(int index, float x);
    void ResetParameter(int index);
    float GetParameterModulationValue(int index);
    float ScaledValueToUnscaled(int index, float x) const;
    float UnscaledValueToScaled(int index, float v) const;

    std::string GetCurrentProgramName() const;
    const char* GetProgramPath() const { return programPath; }

    // Host notifications, skipped without a wrapper or host callback.
    void HostBeginEdit(int index);
    void HostEndEdit(int index);
    void HostSetParameterAutomated(int index, float value);

    void ResetMidiMap();
    int GetMidiMapEntry(int controller) const;
    float GetMidiControllerValue(int controller) const;

    int GetWrapperFormat() const { return wrapperFormat; }
    void SetWrapperFormat(int format) { wrapperFormat = format; }
    float GetSampleRate() const { return sampleRate; }
    int GetBlockSize() const { return blockSize; }
    float GetHostTempo() const { return hostTempo; }
    float GetHostSamplePos() const { return hostSamplePos; }

protected:
    bool IsValidIndex(int index) const { return index >= 0 && index < numParameters; }

    CVstWrapper* wrapper;
    const int numParameters;
    CParameterInfo parameters[MAX_PARAMETERS];
    CParamSmoother smoothers[MAX_PARAMETERS];
    MODULATION* modulation[MAX_PARAMETERS] = {};
    char* chunkBuffer = nullptr;
    char programPath[PROGRAM_PATH_SIZE] = {};
    CAccessLock lock;
    CRelaxed<float> controllerValues[MIDI_CONTROLLERS];
    CRelaxed<int32_t> midiMap[MIDI_CONTROLLERS];
    CRelaxed<int32_t> midiLearnTarget = -1;
    bool transportPlaying = false;
    CRelaxed<int32_t> wrapperFormat = -1;
    CBaseEditor* editor = nullptr;
    float sampleRate = 0.f;
    int32_t blockSize = 0;
    float hostTempo = 0.f;
    float hostSamplePos = 0.f;
};

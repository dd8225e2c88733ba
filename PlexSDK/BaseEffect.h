// The parameter model and state of one effect instance.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "PlexSDK/utilities/AccessLock.h"
#include "ProductSetting.h"
#include "TesselDSP/Core/Relaxed.h"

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

// Smoothing, queued MIDI changes and the modules' settings advance once per sub-block of at most
// this many samples.
constexpr int SUB_BLOCK_SIZE = 16;

// Calls chunk(left, right, length) on a block in pieces of at most one sub-block, in order.
template <typename TChunk>
inline void ForEachSubBlock(float* left, float* right, int n, TChunk&& chunk)
{
    for (int start = 0; start < n; start += SUB_BLOCK_SIZE)
        chunk(left + start, right + start, n - start < SUB_BLOCK_SIZE ? n - start : SUB_BLOCK_SIZE);
}

constexpr int MIDI_CONTROLLERS = 128;
constexpr int PROGRAM_PATH_SIZE = 2048;

// The version written into chunks, preset files and MIDI map files; readers do not examine it.
constexpr int32_t STATE_VERSION = 1020;

// An opaque byte block registered by a module or menu; saved with the state.
struct CRawParameterBlock
{
    int32_t id = 0;
    int32_t size = 0;                 // bytes
    std::unique_ptr<uint8_t[]> data;  // size bytes, null when size is 0
};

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
    // After PreProcess: whether the PreProcess of the sub-blocks that follow would change nothing,
    // so that the host's loop may hand them to Process together with this one (no event between).
    virtual bool IsSteady() { return false; }
    // Whether IsSteady can ever answer true: the binding asks it only then.
    bool JoinsSubBlocks() const { return joinsSubBlocks; }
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

    // Values. Modules read every parameter once per sub-block, so the readers are inline.
    float GetParameterScaled(int index, bool smoothed, bool withModulation)
    {
        if (!IsValidIndex(index))
            return 0.f;
        const CParameterInfo& p = parameters[index];
        float x;
        if (smoothed)
            x = p.smoothed;
        else if (p.curve == kCurveLinear)  // UnscaledValueToScaled's linear case, without the call
            x = (p.value - p.minimum) * p.precalc.rangeR;
        else
            x = UnscaledValueToScaled(index, p.value);
        if (withModulation && modulation[index])
            x += GetParameterModulationValue(index);
        return ClampScaled(x);
    }
    // Advances in PreProcess whenever a smoothed value or a modulation source may have changed,
    // so a reader that saw the same generation reads the same smoothed values (audio thread).
    uint64_t GetParameterGeneration() const { return parameterGeneration; }
    // The last PreProcess found every smoother on its target, no modulation and nothing moved, so
    // another would do nothing while the parameter values stay as they are.
    bool ParametersSteady() const { return parametersSteady; }
    float GetParameterUnscaled(int index, bool smoothed, bool withModulation)
    {
        if (!IsValidIndex(index))
            return 0.f;
        // A settled value is converted once: the last conversion is kept per parameter in one
        // atomic word (scaled bits high, unscaled low), so a reader on another thread never mixes two.
        const float x = GetParameterScaled(index, smoothed, withModulation);
        uint32_t xBits;
        std::memcpy(&xBits, &x, sizeof(xBits));
        const uint64_t cached = unscaledCache[index].load(std::memory_order_relaxed);
        if ((uint32_t)(cached >> 32) == xBits)
        {
            const uint32_t vBits = (uint32_t)cached;
            float v;
            std::memcpy(&v, &vBits, sizeof(v));
            return v;
        }
        const float v = ScaledValueToUnscaled(index, x);
        uint32_t vBits;
        std::memcpy(&vBits, &v, sizeof(vBits));
        unscaledCache[index].store(((uint64_t)xBits << 32) | vBits, std::memory_order_relaxed);
        return v;
    }
    // 0..1; NaN reads as 0, so that a bad value can never poison a reader or a smoother.
    static float ClampScaled(float x)
    {
        if (!(x > 0.f))
            return 0.f;
        return x > 1.f ? 1.f : x;
    }
    void SetParameterScaled(int index, float x);
    void SetParameterUnscaled(int index, float v);
    void UpdateParameter(int index, float x);
    void ResetParameter(int index);
    float GetParameterModulationValue(int index);
    float ScaledValueToUnscaled(int index, float x) const;
    float UnscaledValueToScaled(int index, float v) const;

    // Copies taken under the lock, which loads and saves hold while they write the path; never
    // called on the audio thread.
    std::string GetCurrentProgramName() const;
    std::string GetProgramPath() const;

    // Raw parameter blocks; the operations use the first block with an id.
    void AddRawParameterBlock(int id, int size);
    void SetRawParameterBlock(int id, const void* data);
    void* GetRawParameterBlock(int id);
    // Its size in bytes; 0 when there is none.
    int GetRawParameterBlockSize(int id);

    void SaveMidiMap(const char* path);
    void LoadMidiMap(const char* path);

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
    CRawParameterBlock* FindRawParameterBlock(int id, bool withData);
    // The chunk in either form; the caller holds the lock. Size 0: too large to describe.
    size_t ChunkSize(bool isPreset);
    void WriteChunk(uint8_t* out, bool isPreset);
    void ReadRawBlocks(const uint8_t* entries, size_t length);
    void SetProgramPath(const char* path);
    void ReportAllParameters();
    void RequestHostDisplayUpdate();

    CVstWrapper* wrapper;
    const int numParameters;
    CParameterInfo parameters[MAX_PARAMETERS];
    CParamSmoother smoothers[MAX_PARAMETERS];
    // The last scaled-to-unscaled conversion per parameter: scaled bits high, unscaled bits low.
    // A scaled value is never NaN, so a NaN pattern marks "none".
    static constexpr uint64_t NO_CONVERSION = ~(uint64_t)0;
    std::atomic<uint64_t> unscaledCache[MAX_PARAMETERS];
    MODULATION* modulation[MAX_PARAMETERS] = {};
    uint64_t parameterGeneration = 0;
    bool parametersSteady = false;
    bool joinsSubBlocks = false;  // set once by the effect
    char* chunkBuffer = nullptr;
    char programPath[PROGRAM_PATH_SIZE] = {};
    mutable CAccessLock lock;
    CRelaxed<float> controllerValues[MIDI_CONTROLLERS];
    CRelaxed<int32_t> midiMap[MIDI_CONTROLLERS];
    CRelaxed<int32_t> midiLearnTarget = -1;
    bool transportPlaying = false;
    CRelaxed<int32_t> wrapperFormat = -1;
    std::vector<CRawParameterBlock> rawBlocks;
    CBaseEditor* editor = nullptr;
    float sampleRate = 0.f;
    int32_t blockSize = 0;
    float hostTempo = 0.f;
    float hostSamplePos = 0.f;
};

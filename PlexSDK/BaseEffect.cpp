/*
 * Implements the parameter model of one effect instance. Declarations set each parameter's curve,
 * range and precomputed curve terms, and the conversions map between the 0..1 scaled form and the
 * parameter's unit. PreProcess, run every sub-block, turns each stored value into a smoothed
 * scaled value and reports whether anything moved. MIDI controller messages reach parameters
 * through a 128-entry map, with a learn mode that binds the next controller to arrive; the host
 * hears of the change through the wrapper, and the editor through a recorded status request.
 * Smoothing coefficients are derived only in SetSampleRate, so a smoothingMs declared later takes
 * effect at its next call.
 */
#include "BaseEffect.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "BaseEditor.h"
#include "PlexSDK/VSTWrapper/VstWrapper.h"
#include "PlexSDK/utilities/DspUtils.h"
#include "PlexSDK/utilities/FileUtils.h"
#include "TesselDSP/Core/Util.h"

namespace {

// The size of every name and text-value field; the getters zero this many bytes, so callers'
// buffers must hold 24.
constexpr int PARAMETER_TEXT_SIZE = 24;

// Copies at most 23 characters into a zero-filled 24-byte field.
void CopyField(char* field, const char* source)
{
    // Only the copied bytes are written, so the field must already be zero; a 30-character name
    // keeps its first 23 and the 24th byte stays its terminator.
    const size_t length = strnlen(source, PARAMETER_TEXT_SIZE - 1);
    std::memcpy(field, source, length);
}

}  // namespace

CBaseEffect::CBaseEffect(CVstWrapper* w) : wrapper(w), numParameters(CurrentProduct().numParameters)
{
    // -1 marks a controller mapped to no parameter.
    for (auto& entry : midiMap)
        entry = -1;
    for (auto& conversion : unscaledCache)
        conversion.store(NO_CONVERSION, std::memory_order_relaxed);
}

CBaseEffect::~CBaseEffect()
{
    delete[] chunkBuffer;
}

MODULATION* CBaseEffect::GetParameterModulation(int)
{
    return nullptr;
}

float* CBaseEffect::GetModulationBuffer(int)
{
    return nullptr;
}

void CBaseEffect::OnSetParameter(int, float) {}

void CBaseEffect::GetParameterName(int index, char* text)
{
    if (!text || !IsValidIndex(index))
        return;
    std::memset(text, 0, PARAMETER_TEXT_SIZE);
    CopyField(text, parameters[index].name);
}

void CBaseEffect::GetParameterTextValue(int index, char* text)
{
    if (!text || !IsValidIndex(index))
        return;
    std::memset(text, 0, PARAMETER_TEXT_SIZE);
    const CParameterInfo& p = parameters[index];
    const float v = p.value;
    // A decorator formats the value in its unit; otherwise it is printed with two decimals, 0.5
    // giving "0.50".
    if (p.decorator)
    {
        CopyField(text, p.decorator(this, v).c_str());
        return;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.2f", v);
    CopyField(text, buffer);
}

void CBaseEffect::SetSampleRate(float rate)
{
    sampleRate = rate;
    for (int i = 0; i < numParameters; ++i)
    {
        // One smoothing step per sub-block: the denominator counts sub-blocks.
        const float subBlocks = parameters[i].smoothingMs * (1.f / SUB_BLOCK_SIZE) * 0.001f * rate;
        // At 48000 Hz with 50 ms: 50 / 16 * 0.001 * 48000 = 150 sub-blocks, b = exp(-2π/150) ≈
        // 0.959 and a ≈ 0.041. With 0 ms the division gives minus infinity, so b is 0 and a is 1:
        // the value jumps at once.
        const float b = expf(-static_cast<float>(TesselDSP::TWO_PI) / subBlocks);
        smoothers[i].b = b;
        smoothers[i].a = 1.f - b;
    }
}

void CBaseEffect::SetBlockSize(int n)
{
    blockSize = n;
}

void CBaseEffect::SetHostTempo(float tempo)
{
    hostTempo = tempo;
}

void CBaseEffect::SetHostSamplePos(float position)
{
    hostSamplePos = position;
}

void CBaseEffect::SetLatency(int samples)
{
    if (wrapper)
        wrapper->setInitialDelay(samples);
}

void CBaseEffect::RequestUpdateDisplay()
{
    if (wrapper)
        wrapper->updateDisplay();
}

bool CBaseEffect::ResizeWindow(int width, int height)
{
    if (!editor || !editor->HasFrame())
        return false;
    if (wrapper)
    {
        // Without host support nothing is resized; without a wrapper only the editor's frame is.
        if (!wrapper->canHostDo(const_cast<char*>("sizeWindow")))
            return false;
        wrapper->sizeWindow(width, height);
    }
    editor->ResizeFrame(width, height);
    return true;
}

void CBaseEffect::OnTransportStart()
{
    transportPlaying = true;
}

void CBaseEffect::OnTransportStop()
{
    transportPlaying = false;
}

bool CBaseEffect::IsTransportPlaying()
{
    return transportPlaying;
}

void CBaseEffect::Reset() {}

// Called every sub-block: on a 64-byte boundary, the loops' placement (and speed) does not move
// with unrelated code.
__attribute__((aligned(64))) void CBaseEffect::PreProcess(int)
{
    // The hooks first, so that the smoothing loop runs without a call.
    bool changed = false;
    bool moving = false;
    for (int i = 0; i < numParameters; ++i)
    {
        // The default hook answers null, so a parameter's modulation pointer stays null unless a
        // product overrides it.
        MODULATION* const source = GetParameterModulation(i);
        // A modulation source may move at any time.
        if (source || modulation[i])
            changed = true;
        modulation[i] = source;
    }
    for (int i = 0; i < numParameters; ++i)
    {
        CParameterInfo& p = parameters[i];
        // A negative smoothingMs marks an unsmoothed parameter: its smoothed value is held at 0
        // and counts as a change only on the pass that first zeroes it.
        if (p.smoothingMs < 0.f)
        {
            if (!(p.smoothed == 0.f))
                changed = true;
            p.smoothed = 0.f;
            continue;
        }
        CParamSmoother& s = smoothers[i];
        const float value = p.value;
        // A settled parameter (value unchanged, smoother on its target) would store what it holds.
        if (value == s.convertedValue && s.current == s.target)
            continue;
        // convertedValue starts as NaN, which never compares equal, so the first pass and each
        // pass after a declaration always convert.
        if (!(value == s.convertedValue))
        {
            s.target = ClampScaled(UnscaledValueToScaled(i, value));
            s.convertedValue = value;
            moving = true;
        }
        const float target = s.target;
        float current = s.current;
        // Magnitudes below 1e-20 are treated as 0, keeping the one-pole step out of denormal
        // range.
        if (fabsf(current) < 1e-20f)
            current = 0.f;
        // Within 1e-5 the value snaps to its target; otherwise with a = 0.041, target 1 and
        // current 0 the next value is 0.041.
        const float next = fabsf(target - current) < 1e-5f ? target : s.a * target + s.b * current;
        // A large value can come to rest short of its target, where a step rounds to no change.
        if (std::memcmp(&next, &s.current, sizeof next) != 0)
            moving = true;
        s.current = next;
        const float previous = p.smoothed;
        if (std::memcmp(&previous, &next, sizeof next) != 0)
            changed = true;
        p.smoothed = next;
    }
    // Readers compare generations to know whether smoothed values or modulation may differ since
    // their last read.
    if (changed)
        ++parameterGeneration;
    parametersSteady = !changed && !moving;
}

void CBaseEffect::Process(float*, float*, int) {}

void CBaseEffect::OnMidiCC(int controller, float value)
{
    if (controller < 0 || controller >= MIDI_CONTROLLERS)
        return;
    // The raw value is kept even for controllers mapped to nothing.
    controllerValues[controller] = value;

    // Learning replaces the parameter this controller drove, clearing every controller mapped to
    // it; other controllers already mapped to the learned parameter keep their entries, and
    // learning ends after one controller.
    const int learn = midiLearnTarget;
    if (IsValidIndex(learn))
    {
        const int previous = midiMap[controller];
        if (IsValidIndex(previous))
            RemoveAssignedMidiCC(previous);
        midiMap[controller] = learn;
        midiLearnTarget = -1;
    }

    const int p = midiMap[controller];
    if (!IsValidIndex(p))
        return;
    if (wrapper)
    {
        // The host sees begin, set, automated and end around the change, in that order.
        HostBeginEdit(p);
        wrapper->setParameter(p, value);
        HostSetParameterAutomated(p, value);
    }
    if (editor)
        editor->RecordStatusRequest(p);  // audio thread: the editor names it at its next idle
    if (wrapper)
        HostEndEdit(p);
}

void CBaseEffect::ActivateMidiLearn(int index, bool on)
{
    // Turning learn off ignores the index; turning it on with an invalid index leaves any current
    // target in place.
    if (!on)
        midiLearnTarget = -1;
    else if (IsValidIndex(index))
        midiLearnTarget = index;
}

int CBaseEffect::IsMidiLearnActive()
{
    // Answers the target parameter's index, or -1 when no learn is pending.
    return midiLearnTarget;
}

int CBaseEffect::GetAssignedMidiCC(int index)
{
    if (!IsValidIndex(index))
        return -1;
    // When several controllers drive a parameter, the lowest-numbered one is answered.
    for (int c = 0; c < MIDI_CONTROLLERS; ++c)
        if (midiMap[c] == index)
            return c;
    return -1;
}

void CBaseEffect::RemoveAssignedMidiCC(int index)
{
    if (!IsValidIndex(index))
        return;
    for (auto& entry : midiMap)
        if (entry == index)
            entry = -1;
}

void CBaseEffect::ResetMidiMap()
{
    for (auto& entry : midiMap)
        entry = -1;
}

int CBaseEffect::GetMidiMapEntry(int controller) const
{
    // An out-of-range controller reads as unmapped, and its value below as 0.
    return controller >= 0 && controller < MIDI_CONTROLLERS ? (int)midiMap[controller] : -1;
}

float CBaseEffect::GetMidiControllerValue(int controller) const
{
    return controller >= 0 && controller < MIDI_CONTROLLERS ? (float)controllerValues[controller] : 0.f;
}

void CBaseEffect::SetParameterInfo(int index, int curve, const char* name, float minimum, float maximum,
                                   float defaultValue, Decorator decorator, float smoothingMs, float exponent)
{
    if (!IsValidIndex(index))
        return;
    CParameterInfo& p = parameters[index];
    std::memset(p.name, 0, sizeof(p.name));
    if (name)
        CopyField(p.name, name);
    p.curve = curve;
    p.minimum = minimum;
    p.maximum = maximum;
    p.value = defaultValue;
    p.defaultValue = defaultValue;
    p.exponent = exponent;
    p.decorator = decorator;
    p.smoothingMs = smoothingMs;

    // The curve may differ: nothing converted or read before stands.
    ++parameterGeneration;
    // NaN forces the next PreProcess to convert the target again under the new curve.
    smoothers[index].convertedValue = std::numeric_limits<float>::quiet_NaN();
    unscaledCache[index].store(NO_CONVERSION, std::memory_order_relaxed);

    CPrecalc& c = p.precalc;
    c.range = maximum - minimum;
    c.rangeR = 1.f / c.range;
    // Example, octave curve from 20 to 20480: k2 = log2(1024) = 10. Log curve from 0 to 99: k1 =
    // ln(100) ≈ 4.605.
    if (curve == kCurveLog || curve == kCurveOctave)
    {
        c.k1 = logf(c.range + 1.f);
        c.k2 = logf(maximum / minimum) / LOG2;
        c.k1R = 1.f / c.k1;
        c.k2R = 1.f / c.k2;
    }
    // The product's hook sees the default as the parameter's first value.
    OnSetParameter(index, defaultValue);
}

void CBaseEffect::SetParameterLock(int index, bool locked)
{
    if (IsValidIndex(index))
        parameters[index].locked = locked;
}

bool CBaseEffect::GetParameterLock(int index) const
{
    return IsValidIndex(index) && parameters[index].locked;
}

CParameterInfo* CBaseEffect::GetParameterInfo(int index)
{
    return IsValidIndex(index) ? &parameters[index] : nullptr;
}

void CBaseEffect::SetParameterScaled(int index, float x)
{
    if (IsValidIndex(index))
        parameters[index].value = ScaledValueToUnscaled(index, x);
}

void CBaseEffect::SetParameterUnscaled(int index, float v)
{
    if (IsValidIndex(index))
        parameters[index].value = v;
}

void CBaseEffect::UpdateParameter(int index, float x)
{
    if (IsValidIndex(index) && wrapper)
        wrapper->setParameter(index, x);
}

void CBaseEffect::ResetParameter(int index)
{
    if (!IsValidIndex(index))
        return;
    const float d = parameters[index].defaultValue;
    parameters[index].value = d;
    // The hook is told of the default, as after a declaration.
    OnSetParameter(index, d);
}

float CBaseEffect::GetParameterModulationValue(int index)
{
    if (!IsValidIndex(index) || !modulation[index])
        return 0.f;
    const MODULATION& m = *modulation[index];
    // At most 25 sources are summed, null ones skipped; the sum is unclamped until
    // GetParameterScaled clamps the total.
    const int count = m.count < MAX_MODULATION_SOURCES ? m.count : MAX_MODULATION_SOURCES;
    float sum = 0.f;
    for (int k = 0; k < count; ++k)
        if (m.sources[k])
            sum += *m.sources[k] * m.amounts[k];
    return sum;
}

float CBaseEffect::ScaledValueToUnscaled(int index, float x) const
{
    if (!IsValidIndex(index))
        return 0.f;
    const CParameterInfo& p = parameters[index];
    const CPrecalc& c = p.precalc;
    switch (p.curve)
    {
    case kCurveLinear:
        // From 0 to 10, x = 0.3 gives 3.
        return p.minimum + c.range * x;
    case kCurveLog:
        // With k1 = ln(100), x = 0.5 gives exp(2.303) - 1 = 9 above the minimum.
        return p.minimum + expf(x * c.k1) - 1.f;
    case kCurveOctave:
        // With minimum 20 and k2 = 10, x = 0.5 gives 20 * 2^5 = 640.
        return p.minimum * exp2f(x * c.k2);
    case kCurvePower:
        // Exponent 2, x = 0.5 gives minimum plus a quarter of the range.
        return p.minimum + c.range * powf(x, p.exponent);
    case kCurveStepped:
    {
        // The integer conversion is only defined for x inside 0..1.
        const float xc = ClampScaled(x);
        // Both casts truncate: from 0 to 3, 3.99 * x gives 3 at x = 1 and 2 at x = 0.74, so each
        // of the four steps gets about a quarter of the scale.
        return (float)(int32_t)(p.minimum + (float)(int32_t)((c.range + 0.99f) * xc));
    }
    default:
        return 0.f;
    }
}

// On a 64-byte boundary as PreProcess, which calls it every sub-block.
__attribute__((aligned(64))) float CBaseEffect::UnscaledValueToScaled(int index, float v) const
{
    if (!IsValidIndex(index))
        return 0.f;
    const CParameterInfo& p = parameters[index];
    const CPrecalc& c = p.precalc;
    switch (p.curve)
    {
    case kCurveLinear:
        return (v - p.minimum) * c.rangeR;
    case kCurveLog:
        return logf(v - p.minimum + 1.f) * c.k1R;
    case kCurveOctave:
        return logf(v / p.minimum) * LOG2R * c.k2R;
    case kCurvePower:
        return powf((v - p.minimum) / c.range, 1.f / p.exponent);
    case kCurveStepped:
    {
        // The stepped value is clamped into its range in either orientation before scaling, so the
        // result stays in 0..1.
        const float lo = p.minimum < p.maximum ? p.minimum : p.maximum;
        const float hi = p.minimum < p.maximum ? p.maximum : p.minimum;
        const float vc = v < lo ? lo : (v > hi ? hi : v);
        return (vc - p.minimum) / c.range;
    }
    default:
        return 0.f;
    }
}

std::string CBaseEffect::GetCurrentProgramName() const
{
    const std::string path = GetProgramPath();
    // An empty path answers an empty name, without parsing.
    return path.empty() ? path : FileUtils::ExtractFileName(path);
}

std::string CBaseEffect::GetProgramPath() const
{
    // The copy is taken while holding the lock, so a concurrent load or save never yields a
    // half-written path.
    CAccessLockGuard guard(lock);
    return programPath;
}

void CBaseEffect::HostBeginEdit(int index)
{
    if (wrapper)
        wrapper->HostBeginEdit(index);
}

void CBaseEffect::HostEndEdit(int index)
{
    if (wrapper)
        wrapper->HostEndEdit(index);
}

void CBaseEffect::HostSetParameterAutomated(int index, float value)
{
    if (wrapper)
        wrapper->HostSetParameterAutomated(index, value);
}

#include "Plugin.h"

#include <cstring>
#include <xmmintrin.h>

#include "Preferences.h"
#include "VSTWrapper/VstWrapper.h"

namespace {

constexpr unsigned MXCSR_EXCEPTION_MASKS = 0x1F80;
constexpr unsigned MXCSR_FLUSH_TO_ZERO = 0x8000;
constexpr unsigned MXCSR_DENORMALS_ARE_ZERO = 0x40;
constexpr unsigned MXCSR_UNDERFLOW_AND_DENORMAL_MASKS = 0x900;

}  // namespace

CBaseEffect* createBaseEffect(CVstWrapper* wrapper)
{
    return new CPlugin(wrapper);
}

CPlugin::CPlugin(CVstWrapper* wrapper) : CBaseEffect(wrapper)
{
    preferences = new CPreferences(this);
    DeclareParameters();
}

CPlugin::~CPlugin()
{
    delete preferences;
}

void CPlugin::DeclareParameters()
{
    const CProductSetting& product = CurrentProduct();
    for (int r = 0; r < product.numParameterRows; ++r)
    {
        const CParameterRow& row = product.parameters[r];
        SetParameterInfo(row.index, row.curve, row.name, row.minimum, row.maximum, row.defaultValue,
                         row.decorator, row.smoothingMs, row.exponent);
        // Power rows survive loading a chunk or preset and resetting presets.
        if (std::strcmp(row.name, "Power") == 0)
            SetParameterLock(row.index, true);
    }
}

void CPlugin::OnSetParameter(int, float) {}

void CPlugin::SetSampleRate(float rate)
{
    sampleRate = rate;
    if (rate < MIN_PROCESSING_RATE)
        return;
    CBaseEffect::SetSampleRate(rate);
}

void CPlugin::SetBlockSize(int n)
{
    CBaseEffect::SetBlockSize(n);
}

// The rack engine does not follow the host's tempo, position or transport.
void CPlugin::SetHostTempo(float) {}
void CPlugin::SetHostSamplePos(float) {}
void CPlugin::OnTransportStart() {}
void CPlugin::OnTransportStop() {}

void CPlugin::Reset() {}

void CPlugin::PreProcess(int n)
{
    if (sampleRate < MIN_PROCESSING_RATE)
        return;
    CBaseEffect::PreProcess(n);
}

void CPlugin::Process(float* left, float* right, int n)
{
    (void)left, (void)right, (void)n;
    if (sampleRate < MIN_PROCESSING_RATE)
        return;

    const unsigned saved = _mm_getcsr();
    const unsigned masks = saved & MXCSR_EXCEPTION_MASKS;
    _mm_setcsr((saved & ~MXCSR_EXCEPTION_MASKS) | masks | MXCSR_UNDERFLOW_AND_DENORMAL_MASKS |
               MXCSR_FLUSH_TO_ZERO | MXCSR_DENORMALS_ARE_ZERO);

    if (GetParameterScaled(0, false, true) > 0.5f)
    {
        // The module chain runs here; until modules exist the copied input passes.
    }

    unsigned restored = (_mm_getcsr() & ~MXCSR_EXCEPTION_MASKS) | masks;
    if (!(saved & MXCSR_FLUSH_TO_ZERO))
        restored &= ~MXCSR_FLUSH_TO_ZERO;
    if (!(saved & MXCSR_DENORMALS_ARE_ZERO))
        restored &= ~MXCSR_DENORMALS_ARE_ZERO;
    _mm_setcsr(restored);
}

void CPlugin::ResetRawParameterBlock(int id)
{
    CBaseEffect::ResetRawParameterBlock(id);
}

void CPlugin::ResetPreset()
{
    CBaseEffect::ResetPreset();
}

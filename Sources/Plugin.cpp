#include "Plugin.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "PlexSDK/BaseEditor.h"
#include "PlexSDK/VSTWrapper/VstWrapper.h"
#include "Preferences.h"
#include "Sources/Processing/Modules.h"
#include "Sources/Processing/PreAmp.h"
#include "Sources/Processing/ProcessingModule.h"
#include "TesselDSP/Core/DenormalKiller.h"

namespace {

// Beyond any signal, and far enough inside the float range that no gain, filter or square in a
// module overflows from it: 2^40, about +241 dBFS.
constexpr float LARGEST_AUDIO = 1099511627776.f;

// Whether a sub-block holds a sample that is no audio: NaN, infinite, or so large that the
// magnitudes of the samples, added up in four lanes, pass LARGEST_AUDIO. A NaN or an infinity
// stays in its lane's sum, so one compare at the end finds them all.
inline bool HoldsNoAudio(const float* left, const float* right, int n)
{
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    auto pair = [&](int k) {
        return _mm_add_ps(_mm_and_ps(_mm_loadu_ps(left + k), magnitude), _mm_and_ps(_mm_loadu_ps(right + k), magnitude));
    };
    __m128 sum = n >= 4 ? pair(0) : _mm_setzero_ps();
    int k = n >= 4 ? 4 : 0;
    for (; k + 4 <= n; k += 4)
        sum = _mm_add_ps(sum, pair(k));
    for (; k < n; ++k)
        sum = _mm_add_ss(sum, _mm_set_ss(fabsf(left[k]) + fabsf(right[k])));
    // Not less or equal: true for NaN too.
    return _mm_movemask_ps(_mm_cmpnle_ps(sum, _mm_set1_ps(LARGEST_AUDIO))) != 0;
}

// HoldsNoAudio of a sub-block, full ones unrolled.
inline bool SubBlockHoldsNoAudio(const float* left, const float* right, int n)
{
    return n == SUB_BLOCK_SIZE ? HoldsNoAudio(left, right, SUB_BLOCK_SIZE) : HoldsNoAudio(left, right, n);
}

// The module id each slot holds.
constexpr int SLOT_MODULE_ID[kNumSlots] = {MODULE_BUS_COMPRESSOR, MODULE_COMPRESSOR, MODULE_EXCITER,
                                           MODULE_GATE,           MODULE_PULSE_EQ,   MODULE_STATE_EQ};

}  // namespace

bool racks_sort_predicate(CProcessingModule* a, CProcessingModule* b)
{
    return a->GetProcessingOrder() < b->GetProcessingOrder();
}

CBaseEffect* createBaseEffect(CVstWrapper* wrapper)
{
    return new CPlugin(wrapper);
}

CPlugin::CPlugin(CVstWrapper* wrapper) : CBaseEffect(wrapper)
{
    preferences = new CPreferences(this);
    const CProductSetting& product = CurrentProduct();
    if (product.moduleId == MODULE_PREAMP)
        preAmp = new CPreAmp(this);
    for (int s = 0; s < kNumSlots; ++s)
    {
        const bool own = SLOT_MODULE_ID[s] == product.moduleId;
        slots[s] = own ? CreateModule(SLOT_MODULE_ID[s], this) : new CPlaceholderModule(this);
        if (own)
            chain.push_back(slots[s]);
    }
    joinsSubBlocks = !preAmp && !chain.empty();
    for (CProcessingModule* module : chain)
        joinsSubBlocks = joinsSubBlocks && module->JoinsSubBlocks();
    DeclareParameters();
    if (product.createEditor)
        SetEditor(product.createEditor(this));
}

CPlugin::~CPlugin()
{
    // Under a wrapper the editor is the wrapper's, which deletes it first.
    if (!GetWrapper())
        delete GetEditor();
    SetEditor(nullptr);
    delete preferences;
    // Every slot once, then the preamp stage: newest first, so that the denormal guards unwind in
    // order and the first one restores the control state this thread had before the effect.
    for (int s = kNumSlots - 1; s >= 0; --s)
        delete slots[s];
    delete preAmp;
}

CProcessingModule* CPlugin::GetModule(int id) const
{
    for (int s = 0; s < kNumSlots; ++s)
        if (SLOT_MODULE_ID[s] == id)
            return slots[s];
    return nullptr;
}

void CPlugin::DeclareParameters()
{
    const CProductSetting& product = CurrentProduct();
    for (int r = 0; r < product.numParameterRows; ++r)
    {
        const CParameterRow& row = product.parameters[r];
        SetParameterInfo(row.index, row.curve, row.name, row.minimum, row.maximum, row.defaultValue,
                         row.decorator, row.smoothingMs, row.exponent);
        if (row.lock == kLocked)
            SetParameterLock(row.index, true);
    }
}

void CPlugin::OnSetParameter(int, float) {}

void CPlugin::SetSampleRate(float rate)
{
    sampleRate = rate;
    if (!ProcessesAt(rate))
        return;
    if (preAmp)
        preAmp->SetSampleRate(rate);
    for (CProcessingModule* module : chain)
        module->SetSampleRate(rate);
    CBaseEffect::SetSampleRate(rate);
}

void CPlugin::SetBlockSize(int n)
{
    CBaseEffect::SetBlockSize(n);
    for (CProcessingModule* module : chain)
        module->SetBlockSize(n);
}

// The rack engine does not follow the host's tempo, position or transport.
void CPlugin::SetHostTempo(float) {}
void CPlugin::SetHostSamplePos(float) {}
void CPlugin::OnTransportStart() {}
void CPlugin::OnTransportStop() {}

void CPlugin::Reset()
{
    if (preAmp)
        preAmp->Reset();
    for (CProcessingModule* module : chain)
        module->Reset();
}

void CPlugin::PreProcess(int n)
{
    if (!ProcessesAt(sampleRate))
        return;
    CBaseEffect::PreProcess(n);
    if (preAmp)
        preAmp->PreProcess(n);
    for (CProcessingModule* module : chain)
        module->PreProcess(n);
}

void CPlugin::Process(float* left, float* right, int n)
{
    if (!ProcessesAt(sampleRate))
        return;
    // Off costs no write of the control register; only the switch's comparison is made, which
    // flushing cannot change.
    if (!(GetParameterScaled(POWER_PARAMETER, false, true) > 0.5f))
        return;
    // Flush-to-zero and denormals-are-zero for this call only; restored on return.
    TesselDSP::CDenormalKiller denormals;

    if (n > SUB_BLOCK_SIZE)
    {
        ProcessRun(left, right, n);
        return;
    }
    const bool noAudio = SubBlockHoldsNoAudio(left, right, n);
    ProcessStages(left, right, n);
    // Such a sample leaves NaN or an infinity in filter, follower and detector states, which
    // would keep the output NaN or silent for good: start afresh after this sub-block.
    if (noAudio)
        Reset();
}

void CPlugin::ProcessRun(float* left, float* right, int n)
{
    // Each sub-block's input is checked on its own, as when the sub-blocks come one by one, and
    // the effect starts afresh after one that holds no audio.
    int end = 0;
    bool noAudio = false;
    while (end < n && !noAudio)
    {
        const int length = n - end < SUB_BLOCK_SIZE ? n - end : SUB_BLOCK_SIZE;
        noAudio = SubBlockHoldsNoAudio(left + end, right + end, length);
        end += length;
    }
    ProcessStages(left, right, end);
    if (!noAudio)
        return;
    Reset();
    // The rest goes as the host's loop would give it after a reset: sub-block by sub-block, each
    // after its own PreProcess.
    for (int start = end; start < n; start += SUB_BLOCK_SIZE)
    {
        const int length = n - start < SUB_BLOCK_SIZE ? n - start : SUB_BLOCK_SIZE;
        PreProcess(length);
        Process(left + start, right + start, length);
    }
}

void CPlugin::ProcessStages(float* left, float* right, int n)
{
    for (CProcessingModule* module : slots)
        module->SetProcessingOrder(0);
    if (chain.size() > 1)
        std::sort(chain.begin(), chain.end(), racks_sort_predicate);

    // Stage by stage over the sub-blocks: each stage sees every sample only after the stages
    // before it, exactly as sample by sample, without a virtual call per sample.
    if (preAmp)
        preAmp->ProcessBlock(left, right, n);
    for (CProcessingModule* module : chain)
        module->ProcessBlock(left, right, n);
}

bool CPlugin::IsSteady()
{
    if (!joinsSubBlocks || !ProcessesAt(sampleRate) || !ParametersSteady())
        return false;
    for (CProcessingModule* module : chain)
        if (!module->IsSteady())
            return false;
    return true;
}

void CPlugin::ResetRawParameterBlock(int id)
{
    CBaseEffect::ResetRawParameterBlock(id);
}

void CPlugin::ResetPreset()
{
    CBaseEffect::ResetPreset();
}

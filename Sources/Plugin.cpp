#include "Plugin.h"

#include <algorithm>
#include <cstring>

#include "Preferences.h"
#include "Processing/Modules.h"
#include "Processing/PreAmp.h"
#include "Processing/ProcessingModule.h"
#include "TesselDSP/Core/DenormalKiller.h"
#include "VSTWrapper/VstWrapper.h"

namespace {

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
    DeclareParameters();
}

CPlugin::~CPlugin()
{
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
        // Power rows survive loading a chunk or preset and resetting presets.
        if (std::strcmp(row.name, "Power") == 0)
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
    if (!(GetParameterScaled(0, false, true) > 0.5f))
        return;
    // Flush-to-zero and denormals-are-zero for this sub-block only; restored on return.
    TesselDSP::CDenormalKiller denormals;

    for (CProcessingModule* module : slots)
        module->SetProcessingOrder(0);
    if (chain.size() > 1)
        std::sort(chain.begin(), chain.end(), racks_sort_predicate);

    // Stage by stage over the sub-block: each stage sees every sample only after the stages
    // before it, exactly as sample by sample, without a virtual call per sample.
    if (preAmp)
        preAmp->ProcessBlock(left, right, n);
    for (CProcessingModule* module : chain)
        module->ProcessBlock(left, right, n);
}

void CPlugin::ResetRawParameterBlock(int id)
{
    CBaseEffect::ResetRawParameterBlock(id);
}

void CPlugin::ResetPreset()
{
    CBaseEffect::ResetPreset();
}

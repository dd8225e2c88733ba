// The product's effect: the parameter model plus the processing frame that every product shares:
// six module slots, the processing chain, and the preamp product's stage ahead of the chain.
#pragma once

#include <limits>
#include <vector>

#include "PlexSDK/BaseEffect.h"

class CPreferences;
class CPreAmp;
class CProcessingModule;

// Lowest sample rate at which the effect processes; below it audio passes untouched.
constexpr float MIN_PROCESSING_RATE = 40000.f;

// Whether the effect processes at rate: a finite rate of at least 40 kHz. NaN and the
// infinities count as below, so that no module is ever set to such a rate.
inline bool ProcessesAt(float rate)
{
    return rate >= MIN_PROCESSING_RATE && rate <= std::numeric_limits<float>::max();
}

// Slots in construction order, each holding the module of one id.
enum EModuleSlot
{
    kSlotBusCompressor,
    kSlotCompressor,
    kSlotExciter,
    kSlotGate,
    kSlotPulseEq,
    kSlotStateEq,
    kNumSlots
};

class CPlugin : public CBaseEffect
{
public:
    explicit CPlugin(CVstWrapper* wrapper);
    ~CPlugin() override;

    CPreferences* GetPreferences() const { return preferences; }
    CPreAmp* GetPreAmp() const { return preAmp; }
    // The slot's module (real or placeholder) for module ids 0 to 5; null otherwise.
    CProcessingModule* GetModule(int id) const;
    int GetProcessingOrder(int) const { return 0; }

    void OnSetParameter(int index, float value) override;
    void SetSampleRate(float rate) override;
    void SetBlockSize(int n) override;
    void SetHostTempo(float tempo) override;
    void SetHostSamplePos(float position) override;
    void OnTransportStart() override;
    void OnTransportStop() override;
    void Reset() override;
    void PreProcess(int n) override;
    // n may span several sub-blocks when IsSteady allowed them to join.
    void Process(float* left, float* right, int n) override;
    bool IsSteady() override;
    void ResetRawParameterBlock(int id) override;
    void ResetPreset() override;

private:
    void DeclareParameters();
    // Process of a joined run (the flush-to-zero state set); kept out of Process, whose
    // sub-block path stays as lean as before.
    __attribute__((noinline)) void ProcessRun(float* left, float* right, int n);
    // The stages over n samples (no check).
    void ProcessStages(float* left, float* right, int n);

    CPreferences* preferences = nullptr;
    CPreAmp* preAmp = nullptr;  // the preamp product only
    std::vector<CProcessingModule*> chain;
    CProcessingModule* slots[kNumSlots] = {};
};

bool racks_sort_predicate(CProcessingModule* a, CProcessingModule* b);

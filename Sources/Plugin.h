// The product's effect: the parameter model plus the processing frame that every product shares.
#pragma once

#include "BaseEffect.h"

class CPreferences;

// Lowest sample rate at which the effect processes; below it audio passes untouched.
constexpr float MIN_PROCESSING_RATE = 40000.f;

class CPlugin : public CBaseEffect
{
public:
    explicit CPlugin(CVstWrapper* wrapper);
    ~CPlugin() override;

    CPreferences* GetPreferences() const { return preferences; }

    void OnSetParameter(int index, float value) override;
    void SetSampleRate(float rate) override;
    void SetBlockSize(int n) override;
    void SetHostTempo(float tempo) override;
    void SetHostSamplePos(float position) override;
    void OnTransportStart() override;
    void OnTransportStop() override;
    void Reset() override;
    void PreProcess(int n) override;
    void Process(float* left, float* right, int n) override;
    void ResetRawParameterBlock(int id) override;
    void ResetPreset() override;

private:
    void DeclareParameters();

    CPreferences* preferences = nullptr;
};

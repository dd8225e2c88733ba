#include "RackModule.h"

#include "ModuleClipper.h"
#include "PlexSDK/BaseEffect.h"

CRackModule::CRackModule(CBaseEffect* o, int chunk) : CProcessingModule(o), chunkSize(chunk)
{
    ConfigureModuleClipper(clipper);
}

void CRackModule::SetGains(int inputIndex, int outputIndex)
{
    inputGain.SetGain(owner->GetParameterUnscaled(inputIndex, true, true));
    outputGain.SetGain(owner->GetParameterUnscaled(outputIndex, true, true));
}

void CRackModule::JumpToTargets()
{
    inputGain.Reset();
    outputGain.Reset();
    fade.JumpToTarget();
}

#include "RackModule.h"

#include "BaseEffect.h"
#include "ModuleClipper.h"

CRackModule::CRackModule(CBaseEffect* o) : CProcessingModule(o)
{
    ConfigureModuleClipper(clipper);
}

void CRackModule::SetGains(int inputIndex, int outputIndex)
{
    // The ramps restart from where they are on every call, so the setters run every time; only
    // the readings are kept while the parameters have not moved.
    const uint64_t generation = owner->GetParameterGeneration();
    if (generation != gainGeneration || inputIndex != gainIndices[0] || outputIndex != gainIndices[1])
    {
        inputDb = owner->GetParameterUnscaled(inputIndex, true, true);
        outputDb = owner->GetParameterUnscaled(outputIndex, true, true);
        gainGeneration = generation;
        gainIndices[0] = inputIndex;
        gainIndices[1] = outputIndex;
    }
    inputGain.SetGain(inputDb);
    outputGain.SetGain(outputDb);
}

void CRackModule::JumpToTargets()
{
    inputGain.Reset();
    outputGain.Reset();
    fade.JumpToTarget();
}

// State of the effect as chunks and preset files. The formats arrive with the state work;
// until then the effect hands the host no chunk and accepts none.
#include "BaseEffect.h"

int CBaseEffect::SetChunk(void*, int, bool)
{
    return 0;
}

void CBaseEffect::GetChunk(void** data, int* size, bool)
{
    if (!data || !size)
        return;
    *data = nullptr;
    *size = 0;
}

void CBaseEffect::ResetRawParameterBlock(int) {}

void CBaseEffect::LoadPreset(const char*) {}

void CBaseEffect::SavePreset(const char*) {}

void CBaseEffect::ResetPreset() {}

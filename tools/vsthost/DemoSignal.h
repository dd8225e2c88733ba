// A deterministic stereo test signal: drums, bass and a chord pad at 120 bpm, peaking at -6 dBFS.
#pragma once

#include <vector>

void GenerateDemoSignal(float sampleRate, float seconds, std::vector<float>& left, std::vector<float>& right);

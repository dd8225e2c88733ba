// Signal levels in dB relative to full scale (1.0); silence is minus infinity.
#pragma once

#include <vector>

double RmsDbfs(const std::vector<float>& samples);
double PeakDbfs(const std::vector<float>& samples);
// Both channels of a stereo pair taken together.
double RmsDbfs(const std::vector<float>& left, const std::vector<float>& right);
double PeakDbfs(const std::vector<float>& left, const std::vector<float>& right);

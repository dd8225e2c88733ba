// WAV files for the host tool and tests (libsndfile).
#pragma once

#include <string>
#include <vector>

// Reads any file libsndfile opens as stereo: mono is duplicated, channels beyond two are dropped.
bool ReadStereoFile(const std::string& path, std::vector<float>& left, std::vector<float>& right, int& sampleRate,
                    std::string* error = nullptr);

// Writes a stereo WAV with 32-bit float samples.
bool WriteStereoWav(const std::string& path, const std::vector<float>& left, const std::vector<float>& right,
                    int sampleRate, std::string* error = nullptr);

/*
 * Reads and writes audio files through libsndfile. ReadStereoFile reads any readable file into
 * separate left and right vectors, and WriteStereoWav interleaves two such vectors into a float
 * WAV. Errors are reported as text only if the caller passes a string.
 */
#include "AudioFiles.h"

#include <sndfile.h>

#include <algorithm>

namespace
{

// A null error pointer means the caller does not want the message.
void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

}  // namespace

bool ReadStereoFile(const std::string& path, std::vector<float>& left, std::vector<float>& right, int& sampleRate,
                    std::string* error)
{
    // Cleared first, so the vectors are empty after any failure.
    left.clear();
    right.clear();
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
    {
        SetError(error, "cannot read " + path + ": " + sf_strerror(nullptr));
        return false;
    }
    if (info.channels < 1 || info.samplerate <= 0)
    {
        sf_close(file);
        SetError(error, "cannot read " + path + ": no audio channels or no sample rate");
        return false;
    }
    // Read in pieces until the end rather than trusting the frame count of the header.
    const sf_count_t chunkFrames = 4096;
    // One buffer of 4096 frames of interleaved samples: a 6-channel file uses 24576 floats.
    const size_t channels = static_cast<size_t>(info.channels);
    std::vector<float> chunk(static_cast<size_t>(chunkFrames) * channels);
    for (;;)
    {
        const sf_count_t got = sf_readf_float(file, chunk.data(), chunkFrames);
        if (got <= 0)
            break;
        for (sf_count_t f = 0; f < got; ++f)
        {
            const float* frame = chunk.data() + static_cast<size_t>(f) * channels;
            left.push_back(frame[0]);
            // A frame's first channel goes left and its second goes right; a mono file copies its
            // one channel to both, and channels beyond two are skipped by the frame stride.
            right.push_back(channels > 1 ? frame[1] : frame[0]);
        }
    }
    // sampleRate is written only on success.
    sampleRate = info.samplerate;
    sf_close(file);
    return true;
}

bool WriteStereoWav(const std::string& path, const std::vector<float>& left, const std::vector<float>& right,
                    int sampleRate, std::string* error)
{
    // Empty vectors pass this check; libsndfile then writes zero frames, which equals the count
    // asked for, so the result is a file with no samples.
    if (left.size() != right.size() || sampleRate <= 0)
    {
        SetError(error, "cannot write " + path + ": channels of different length or no sample rate");
        return false;
    }
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
    {
        SetError(error, "cannot write " + path + ": " + sf_strerror(nullptr));
        return false;
    }
    // Interleaved as L R L R for the two-channel frames libsndfile expects.
    std::vector<float> interleaved(left.size() * 2);
    for (size_t i = 0; i < left.size(); ++i)
    {
        interleaved[2 * i] = left[i];
        interleaved[2 * i + 1] = right[i];
    }
    const sf_count_t frames = static_cast<sf_count_t>(left.size());
    // Success means every frame was accepted, not just some.
    const bool written = sf_writef_float(file, interleaved.data(), frames) == frames;
    if (!written)
        SetError(error, "cannot write " + path + ": " + sf_strerror(file));
    sf_close(file);
    return written;
}

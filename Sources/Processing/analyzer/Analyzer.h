// Turns blocks of audio into what an analysis view draws: a smoothed FFT magnitude spectrum or
// 31 smoothed third-octave band levels (or a copy of a longer waveform history). Used by its view
// on the user-interface thread only.
#pragma once

#include <fftw.h>

#include "Sources/Processing/dsp/CircularBuffer.h"
#include "fxFilters.h"

class CAnalyzer
{
public:
    enum EMode
    {
        kModeNone = 0,
        kModeWaveform1 = 1,
        kModeWaveform2 = 2,
        kModeSpectrum = 3,
        kModeBands = 4,
    };
    static constexpr int NUM_BANDS = 31;

    CAnalyzer();
    ~CAnalyzer();

    CAnalyzer(const CAnalyzer&) = delete;
    CAnalyzer& operator=(const CAnalyzer&) = delete;

    void SetFftSize(int n);
    void SetSampleRate(float fs);
    void SetBlockSize(int n);
    void SetWaveformScale(float x);
    void Reset();

    // Missing channels are taken from the other pair, or read as silence. count is held to the
    // block size.
    void Process(float* first1, float* first2, float* second1, float* second2, int count);

    int GetFftSize() const { return fftSize; }
    int GetSpectrumSize() const { return spectrumSize; }
    const float* GetSpectrum() const { return spectrum; }
    const float* GetBandLevels() const { return bandLevels; }
    float GetBlockPeak() const { return blockPeak; }
    float GetSampleRate() const { return sampleRate; }
    const float* GetWaveform1() const { return waveform1; }
    const float* GetWaveform2() const { return waveform2; }
    int GetWaveformLength() const { return waveformLength; }
    const float* GetLastBlock1() const { return lastBlock1; }
    const float* GetLastBlock2() const { return lastBlock2; }
    int GetLastBlockLength() const { return lastBlockLength; }
    static const float* GetBandFrequencies();

    // Set directly by the owning view: one of EMode, and an index 0..3 into the decay times.
    int mode = kModeNone;
    int decayIndex = 2;

private:
    void ReleaseFftBuffers();
    void ComputeSpectrum(int count);
    void ComputeBands(const float* input, int count);

    float sampleRate = 44100.f;
    CCircularBuffer fftRing;
    CCircularBuffer waveformRing1;
    CCircularBuffer waveformRing2;
    float* spectrum = nullptr;
    float* smoothedSpectrum = nullptr;
    int spectrumSize = 0;
    int fftSize = 4096;
    int hannWindow = 1;
    float bandLevels[NUM_BANDS] = {};
    float smoothedBandLevels[NUM_BANDS] = {};
    fxFilters bandFilters[NUM_BANDS];
    float* waveform1 = nullptr;
    float* waveform2 = nullptr;
    int waveformCapacity = 0;
    bool waveformsWritten = false;
    float* lastBlock1 = nullptr;
    float* lastBlock2 = nullptr;
    int lastBlockLength = 0;
    int waveformLength = 0;
    float* zeroBlock = nullptr;
    int blockSize = 0;
    float blockPeak = 0.f;
    fftw_plan plan = nullptr;
    fftw_complex* fftInput = nullptr;
    fftw_complex* fftOutput = nullptr;
    int hopCounter = 16384;
};

/*
 * Splits each block into the signals the views draw. Process fills in missing channels, then feeds
 * the second pair's mid to the FFT ring and to waveform ring 2, and the first pair's mid to
 * waveform ring 1. It then does the work of the current mode only: a waveform copy, a spectrum
 * frame, or band levels. SetFftSize, SetSampleRate and SetBlockSize size the buffers that Process
 * and the Compute methods index, so they must run before Process. Until SetBlockSize gives a
 * positive size, Process pushes nothing.
 */
#include "Analyzer.h"
#include "TesselDSP/Core/Util.h"

#include <cmath>
#include <cstring>

namespace
{

constexpr float TWO_PI_FLOAT = static_cast<float>(TesselDSP::TWO_PI);

// Third-octave centres as the band view labels them (3100, not 3150).
const float kFreqValues[CAnalyzer::NUM_BANDS] = {
    20.f,   25.f,   31.5f,  40.f,   50.f,   63.f,   80.f,   100.f,  125.f,   160.f,   200.f,
    250.f,  315.f,  400.f,  500.f,  630.f,  800.f,  1000.f, 1250.f, 1600.f,  2000.f,  2500.f,
    3100.f, 4000.f, 5000.f, 6300.f, 8000.f, 10000.f, 12500.f, 16000.f, 20000.f};

// Answers null for n <= 0, so any array sized from a zero size or rate stays null.
float* NewZeroed(int n)
{
    if (n <= 0)
        return nullptr;
    float* p = new float[static_cast<size_t>(n)];
    std::memset(p, 0, sizeof(float) * static_cast<size_t>(n));
    return p;
}

// Nulls the pointer, so the next Free or ReleaseFftBuffers on it deletes nothing.
void Free(float*& p)
{
    delete[] p;
    p = nullptr;
}

}  // namespace

// The waveform arrays stay null until SetSampleRate. Until then the history length comes from the
// default rate: 44100 × 2.5 = 110250 samples.
CAnalyzer::CAnalyzer()
{
    SetFftSize(16384);
    waveformLength = static_cast<int>(sampleRate * 2.5f);
    waveformRing1.SetSize(waveformLength);
    waveformRing2.SetSize(waveformLength);
}

CAnalyzer::~CAnalyzer()
{
    ReleaseFftBuffers();
    Free(waveform1);
    Free(waveform2);
    Free(lastBlock1);
    Free(lastBlock2);
    Free(zeroBlock);
}

const float* CAnalyzer::GetBandFrequencies()
{
    return kFreqValues;
}

void CAnalyzer::ReleaseFftBuffers()
{
    Free(spectrum);
    Free(smoothedSpectrum);
    spectrumSize = 0;
    if (plan)
        fftw_destroy_plan(plan);
    plan = nullptr;
    if (fftInput)
        fftw_free(fftInput);
    if (fftOutput)
        fftw_free(fftOutput);
    fftInput = nullptr;
    fftOutput = nullptr;
}

void CAnalyzer::SetFftSize(int n)
{
    // A size of 0 or less has no transform; the current one stays.
    if (n == fftSize || n <= 0)
        return;
    ReleaseFftBuffers();
    fftSize = n;
    // Bins 1 to n/2−1, leaving out DC and Nyquist. For n = 16384 that is 8191 values.
    spectrumSize = n / 2 - 1 > 0 ? n / 2 - 1 : 0;
    spectrum = NewZeroed(spectrumSize);
    smoothedSpectrum = NewZeroed(spectrumSize);
    plan = fftw_create_plan(n, FFTW_FORWARD, FFTW_ESTIMATE);
    fftInput = static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * static_cast<size_t>(n)));
    fftOutput = static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * static_cast<size_t>(n)));
    fftRing.SetSize(n);
}

void CAnalyzer::SetSampleRate(float fs)
{
    sampleRate = fs;
    // The views set the rate before every block: arrays of the same size are kept, and cleared
    // only when a waveform mode has written them, so the spectrum and band modes pay nothing.
    const int capacity = fs > 0.f ? 10 * static_cast<int>(fs) : 0;
    // Ten seconds of samples: at 48000 Hz the capacity is 480000.
    if (capacity != waveformCapacity || !waveform1)
    {
        Free(waveform1);
        Free(waveform2);
        waveformCapacity = capacity;
        waveform1 = NewZeroed(waveformCapacity);
        waveform2 = NewZeroed(waveformCapacity);
    }
    else if (waveformsWritten)
    {
        std::memset(waveform1, 0, sizeof(float) * static_cast<size_t>(waveformCapacity));
        std::memset(waveform2, 0, sizeof(float) * static_cast<size_t>(waveformCapacity));
    }
    waveformsWritten = false;
    for (int i = 0; i < NUM_BANDS; ++i)
    {
        bandFilters[i].calc_filter_coeffs(3, kFreqValues[i], fs, 0.1, 0.0, true);
        bandFilters[i].Reset();
    }
}

void CAnalyzer::SetBlockSize(int n)
{
    Free(lastBlock1);
    Free(lastBlock2);
    Free(zeroBlock);
    blockSize = n > 0 ? n : 0;
    lastBlock1 = NewZeroed(blockSize);
    lastBlock2 = NewZeroed(blockSize);
    zeroBlock = NewZeroed(blockSize);
}

void CAnalyzer::SetWaveformScale(float x)
{
    // Maps x = 0 to 0.008 s, x = 0.5 to 0.1 s and x = 1 to 2.5 s. Any longer time is cut to 2.5 s,
    // so at 48000 Hz the longest history is 120000 samples.
    const float t = x > 0.5f ? (x - 0.5f) * 2.f * 2.4f + 0.1f : (0.5f - x) * -2.f * 0.092f + 0.1f;
    waveformLength = static_cast<int>((t < 2.5f ? t : 2.5f) * sampleRate);
    waveformRing1.SetSize(waveformLength);
    waveformRing2.SetSize(waveformLength);
}

void CAnalyzer::Reset()
{
    fftRing.Reset();
    waveformRing1.Reset();
    waveformRing2.Reset();
    for (int i = 0; i < NUM_BANDS; ++i)
    {
        bandLevels[i] = 0.f;
        smoothedBandLevels[i] = 0.f;
        bandFilters[i].Reset();
    }
    // The first frame then waits for half an FFT of new input, as every later hop does.
    hopCounter = fftSize / 2;
}

void CAnalyzer::Process(float* first1, float* first2, float* second1, float* second2, int count)
{
    blockPeak = 0.f;
    // The last-block copies and the zero block hold blockSize samples.
    if (count > blockSize)
        count = blockSize;
    // blockPeak is cleared even when nothing is processed.
    if (count <= 0)
        return;

    // A missing first pair takes the second, and a missing second pair takes the first (after its
    // own fallback). If only second1 and second2 are given, both pairs read them. Anything still
    // missing reads zeroBlock.
    const float* p1 = first1 ? first1 : second1;
    const float* p2 = first2 ? first2 : second2;
    const float* p3 = second1 ? second1 : p1;
    const float* p4 = second2 ? second2 : p2;
    if (!p1)
        p1 = zeroBlock;
    if (!p2)
        p2 = zeroBlock;
    if (!p3)
        p3 = zeroBlock;
    if (!p4)
        p4 = zeroBlock;

    for (int k = 0; k < count; ++k)
    {
        // The spectrum, the peak and waveform 2 use this mid of the second pair. The band mode is
        // passed p3 alone.
        const float m = (p3[k] + p4[k]) * 0.5f;
        if (std::fabs(m) > blockPeak)
            blockPeak = std::fabs(m);
        fftRing.PushSample(m);
        waveformRing2.PushSample(m);
        waveformRing1.PushSample((p1[k] + p2[k]) * 0.5f);
    }

    // The waveform arrays hold 10 s at the rate last set; a longer history is cut to them.
    const int waveformCount = waveformLength < waveformCapacity ? waveformLength : waveformCapacity;
    if (mode == kModeWaveform1 && waveform1)
    {
        waveformRing1.CopyTo(waveform1, waveformCount);
        waveformsWritten = true;
    }
    else if (mode == kModeWaveform2 && waveform2)
    {
        waveformRing2.CopyTo(waveform2, waveformCount);
        waveformsWritten = true;
    }
    else if (mode == kModeSpectrum)
        ComputeSpectrum(count);
    else if (mode == kModeBands)
        ComputeBands(p3, count);

    std::memcpy(lastBlock1, p3, sizeof(float) * static_cast<size_t>(count));
    std::memcpy(lastBlock2, p4, sizeof(float) * static_cast<size_t>(count));
    lastBlockLength = count;
}

namespace
{

const float DECAY_TIME[4] = {0.f, 0.2f, 0.5f, 1.0f};

// Index 0 gives a time of 0, which makes the smoothing factor 0 in both Compute methods: no
// smoothing.
float DecayTime(int index)
{
    return DECAY_TIME[index < 0 ? 0 : (index > 3 ? 3 : index)];
}

}  // namespace

void CAnalyzer::ComputeSpectrum(int count)
{
    const int n = fftSize;
    const float framesPerDecay = sampleRate * DecayTime(decayIndex) / static_cast<float>(n);
    // Example: fs 48000, decay 0.5 s, n 16384 gives about 1.46 frames and e ≈ exp(−4.3) ≈ 0.014,
    // so most of each frame's old value is dropped.
    const float e = framesPerDecay > 0.f ? expf(-TWO_PI_FLOAT / framesPerDecay) : 0.f;

    // Example: n = 16384 with blocks of 512. The counter starts at 8192, reaches 0 after 16 blocks
    // and goes negative on the 17th, which computes a frame. It is then set back to 8192.
    hopCounter -= count;
    if (hopCounter >= 0)
        return;
    hopCounter = n / 2;

    // One frame over the ring's whole content, the newest n samples, oldest first.
    for (int i = 0; i < n; ++i)
    {
        const float window = hannWindow ? (1.f - cosf(static_cast<float>(i) * TWO_PI_FLOAT / static_cast<float>(n - 1))) * 0.5f : 1.f;
        fftInput[i].re = fftRing.GetSample(i) * window;
        fftInput[i].im = 0.0;
    }
    fftw_one(plan, fftInput, fftOutput);

    if (n < 4)
        return;
    const float scale = 1.f / static_cast<float>(n) * 4.f;  // a full-scale sine peaks near 1 with the window
    for (int j = 1; j <= n / 2 - 1; ++j)
    {
        const int i = j - 1;
        const double re = fftOutput[j].re;
        const double im = fftOutput[j].im;
        const float mag = sqrtf(static_cast<float>(re * re + im * im)) * scale;
        // Values under 1e-20 snap to 0 and values within 1e-8 of the new magnitude snap to it.
        // This lets the recursion stop instead of creeping by tiny amounts.
        float t = smoothedSpectrum[i];
        if (std::fabs(t) < 1e-20f)
            t = smoothedSpectrum[i] = 0.f;
        if (std::fabs(mag - t) < 1e-8f)
            t = smoothedSpectrum[i] = mag;
        const float v = t * e + mag * (1.f - e);
        smoothedSpectrum[i] = v;
        // The clamp keeps the stored value away from 0 for a logarithmic view.
        spectrum[i] = v < 1e-12f ? 1e-12f : (v > 10000.f ? 10000.f : v);
    }
}

void CAnalyzer::ComputeBands(const float* input, int count)
{
    // Example: decay 0.5 at 48000 Hz gives 24 samples and e = exp(−2π/24) ≈ 0.77. It is applied
    // once per block, not per sample.
    const float decaySamples = DecayTime(decayIndex) * 0.001f * sampleRate;
    const float e = decaySamples > 0.f ? expf(-TWO_PI_FLOAT / decaySamples) : 0.f;
    // -2000 / fs dB per sample; no fall without a rate.
    const float fall = sampleRate > 0.f ? 1.f / powf(10.f, 10.f / (sampleRate * 0.1f)) : 0.f;

    for (int b = 0; b < NUM_BANDS; ++b)
    {
        float level = bandLevels[b];
        for (int k = 0; k < count; ++k)
        {
            const float y = bandFilters[b].Process(input[k]);
            // The level follows any filter output above it and otherwise falls by fall each
            // sample.
            level = y > level ? y : level * fall;
        }
        float s = smoothedBandLevels[b];
        if (std::fabs(s) < 1e-20f)
            s = 0.f;
        s = s * e + level * (1.f - e);
        smoothedBandLevels[b] = s;
        // The next block's peak tracking starts from the smoothed level, not from the raw peak.
        bandLevels[b] = s;
    }
}

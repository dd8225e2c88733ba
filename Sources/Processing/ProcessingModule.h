// Base of every rack module: the meters the audio thread fills and the editor decays, the
// analysis ring for the signal views, and the operations the engine and the views call.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "Fade.h"
#include "PlexSDK/BaseEffect.h"
#include "Sources/Processing/dsp/CircularBuffer.h"
#include "TesselDSP/Core/FilterResponse.h"
#include "TesselDSP/Core/Relaxed.h"
#include "TesselDSP/Core/RmsDetector.h"

// Accumulator: running maximum since the last decay (audio thread). Display: what is shown
// (written by the decay on the user-interface thread).
struct CMeterCell
{
    explicit CMeterCell(float r) : rate(r) {}
    CRelaxed<float> accumulator = 0.f;
    CRelaxed<float> display = 0.f;
    float rate;
};

struct CPeakCell : CMeterCell
{
    explicit CPeakCell(float r) : CMeterCell(r) {}
    float holdTimer = 0.f;     // ms
    float holdTime = 2000.f;   // ms
};

enum EMeterChannel
{
    kInLeft,
    kInRight,
    kOutLeft,
    kOutRight,
    kMeterChannels
};

// The rate a module is built at, before the host's arrives.
constexpr float MODULE_RATE = 44100.f;
constexpr int ANALYSIS_RING_SIZE = 8192;
constexpr float METER_RMS_WINDOW_MS = 300.f;

class CProcessingModule
{
public:
    explicit CProcessingModule(CBaseEffect* owner);
    virtual ~CProcessingModule();
    CProcessingModule(const CProcessingModule&) = delete;
    CProcessingModule& operator=(const CProcessingModule&) = delete;

    virtual void SetBlockSize(int n);
    virtual void SetSampleRate(float fs);
    virtual void SetHostTempo(float tempo);
    virtual void SetHostSamplePos(float position);
    virtual void OnTransportStart();
    virtual void OnTransportStop();
    virtual void SetProcessingOrder(int order);
    virtual int GetProcessingOrder();
    virtual void Reset();
    virtual void PreProcess(int n);
    virtual void ProcessSample(float& left, float& right) = 0;
    virtual void ProcessBlock(float* left, float* right, int n);
    virtual float GetInMeterL();
    virtual float GetInMeterR();
    virtual float GetOutMeterL();
    virtual float GetOutMeterR();
    virtual float GetInRmsL();
    virtual float GetInRmsR();
    virtual float GetOutRmsL();
    virtual float GetOutRmsR();
    virtual float GetInPeakL();
    virtual float GetInPeakR();
    virtual float GetOutPeakL();
    virtual float GetOutPeakR();
    virtual float GetInOverloadL();
    virtual float GetInOverloadR();
    virtual float GetOutOverloadL();
    virtual float GetOutOverloadR();
    virtual float GetSidechainMeter();
    virtual float GetVuMeter();
    virtual bool IsEnabled() const;
    // After PreProcess: whether the PreProcess of the following sub-blocks would change nothing
    // while the parameters hold still (CBaseEffect::IsSteady), with the module processing them in
    // between (the effect's Power on) or not.
    virtual bool IsSteady() const { return false; }
    // Whether IsSteady can ever answer true.
    virtual bool JoinsSubBlocks() const { return false; }
    virtual void ComputeFilterResponse(TesselDSP::CFilterResponseSpec& responseGrid, double* magnitudes);
    virtual void ComputeDynamicResponse(float* input, float* output, int n);

    void ResetMeters();
    // Ballistics over the milliseconds since the previous call (user-interface thread).
    void MeterDecay(float ms);

    // The views read the ring and the rate on the user-interface thread while the audio thread
    // pushes, and while a host may set a new rate from any thread.
    CCircularBuffer& GetAnalysisRing() { return analysis; }
    const CCircularBuffer& GetAnalysisRing() const { return analysis; }
    float GetSampleRate() const { return sampleRate; }

protected:
    // A product module's reaction to its own Power, once per sub-block: a change of the smoothed
    // switch starts a 256-sample fade against the dry signal. Answers whether it is on.
    bool FollowPower(int powerIndex, CFade& fade);
    // Once per sub-block, after FollowPower: whether a smoothed parameter may have moved since
    // the previous call. Settings that depend on the parameters and the rate alone need not be
    // set again while it answers false.
    bool SettingsMoved();

    // The per-sample metering steps that product modules perform.
    void MeterInput(float left, float right) { MeterPair(kInLeft, left, right); }
    void MeterOutput(float left, float right) { MeterPair(kOutLeft, left, right); }
    void MeterSidechain(float left, float right)
    {
        Accumulate(sidechain, fabsf((left + right) * 0.5f));
    }
    void MeterVu(float v) { Accumulate(vu, v); }
    void PushAnalysis(float left, float right) { analysis.PushSample((left + right) * 0.5f); }
    void PushAnalysisBlock(const float* left, const float* right, int n) { analysis.PushMeans(left, right, n); }

    // The same steps over n samples at once: the running maxima stay in registers and each shared
    // cell is written once, with the same result as metering sample by sample.
    void MeterInputBlock(const float* left, const float* right, int n) { MeterPairBlock(kInLeft, left, right, n); }
    void MeterOutputBlock(const float* left, const float* right, int n) { MeterPairBlock(kOutLeft, left, right, n); }
    // Both at once: the four mean-square recursions share one register, so that they overlap.
    void MeterInputOutputBlock(const float* inL, const float* inR, const float* outL, const float* outR, int n)
    {
        CQuadMeterRun run(*this);
        for (int k = 0; k < n; ++k)
            run.Step(_mm_movelh_ps(_mm_unpacklo_ps(_mm_load_ss(inL + k), _mm_load_ss(inR + k)),
                                   _mm_unpacklo_ps(_mm_load_ss(outL + k), _mm_load_ss(outR + k))));
        const float* const channels[kMeterChannels] = {inL, inR, outL, outR};
        float peaks[kMeterChannels];
        for (int ch = 0; ch < kMeterChannels; ++ch)
            peaks[ch] = PeakOf(channels[ch], n);
        run.Finish(peaks);
    }

    // The four channels (EMeterChannel order, one lane each) metered one sample at a time with the
    // mean squares and their running maxima held here (in registers over a loop); Finish stores
    // them once with the caller's peaks. FinishMeanSquares stores the mean squares alone, for a
    // caller that stores the peaks itself (StorePeak).
    class CQuadMeterRun
    {
    public:
        explicit CQuadMeterRun(CProcessingModule& module) : module(module)
        {
            for (int ch = 0; ch < kMeterChannels; ++ch)
                runs[ch] = module.rmsDetectors[ch].BeginRun();
            meanSquares.coefficient =
                _mm_setr_ps(runs[0].coefficient, runs[1].coefficient, runs[2].coefficient, runs[3].coefficient);
            meanSquares.meanSquare =
                _mm_setr_ps(runs[0].meanSquare, runs[1].meanSquare, runs[2].meanSquare, runs[3].meanSquare);
            meanSquares.largest = _mm_setzero_ps();
        }
        void Step(__m128 x) { meanSquares.Step(x); }
        TesselDSP::CMeanSquares4& MeanSquares() { return meanSquares; }
        void FinishMeanSquares()
        {
            alignas(16) float lanes[4], largestLanes[4];
            _mm_store_ps(lanes, meanSquares.meanSquare);
            _mm_store_ps(largestLanes, meanSquares.largest);
            for (int ch = 0; ch < kMeterChannels; ++ch)
            {
                runs[ch].meanSquare = lanes[ch];
                module.rmsDetectors[ch].EndRun(runs[ch]);
                module.StoreMeanSquareMax(ch, largestLanes[ch]);
            }
        }
        void Finish(const float* peakValues)
        {
            FinishMeanSquares();
            for (int ch = 0; ch < kMeterChannels; ++ch)
                module.StorePeak(ch, peakValues[ch]);
        }

    private:
        CProcessingModule& module;
        TesselDSP::CRmsDetector<float>::CRun runs[kMeterChannels];
        TesselDSP::CMeanSquares4 meanSquares;
    };
    void MeterSidechainBlock(const float* left, const float* right, int n)
    {
        Accumulate(sidechain, PeakOfMeans(left, right, n));
    }
    // VU metering of the magnitudes of n values.
    void MeterVuMagnitudeBlock(const float* values, int n) { Accumulate(vu, PeakOf(values, n)); }

    // The running maximum Max(m, |x|) from 0 over n values, and over the pair means
    // |(left + right) * 0.5|. A NaN never enters the maximum and every candidate is at least +0, so
    // the order of comparisons is free and four lanes run at once with the same result.
    static float PeakOf(const float* x, int n) { return PeakOfMeans(x, nullptr, n); }
    static float PeakOfMeans(const float* left, const float* right, int n)
    {
        const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
        auto value = [&](int k) {
            return right ? _mm_mul_ps(_mm_add_ps(_mm_loadu_ps(left + k), _mm_loadu_ps(right + k)), _mm_set1_ps(0.5f))
                         : _mm_loadu_ps(left + k);
        };
        __m128 peaks = _mm_setzero_ps();
        int k = 0;
        for (; k + 4 <= n; k += 4)
            peaks = _mm_max_ps(_mm_and_ps(value(k), magnitude), peaks);  // the candidate wins only when greater
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, peaks);
        float m = Max(Max(lanes[0], lanes[1]), Max(lanes[2], lanes[3]));
        for (; k < n; ++k)
            m = Max(m, fabsf(right ? (left[k] + right[k]) * 0.5f : left[k]));
        return m;
    }

    // The pair metering of MeterInputBlock or MeterOutputBlock one pair at a time, the running
    // maxima and mean squares held here (in registers over a loop); Finish stores them once.
    class CPairMeterRun
    {
    public:
        CPairMeterRun(CProcessingModule& module, int first)
            : module(module), first(first), left(module.rmsDetectors[first].BeginRun()),
              right(module.rmsDetectors[first + 1].BeginRun())
        {
        }
        void Add(float l, float r)
        {
            peakL = Max(peakL, fabsf(l));
            peakR = Max(peakR, fabsf(r));
            const float ml = left.ProcessMagnitude(l);
            const float mr = right.ProcessMagnitude(r);
            largestL = ml > largestL ? ml : largestL;
            largestR = mr > largestR ? mr : largestR;
        }
        void Finish()
        {
            module.rmsDetectors[first].EndRun(left);
            module.rmsDetectors[first + 1].EndRun(right);
            module.StoreChannel(first, peakL, largestL);
            module.StoreChannel(first + 1, peakR, largestR);
        }

    private:
        CProcessingModule& module;
        const int first;
        TesselDSP::CRmsDetector<float>::CRun left, right;
        float peakL = 0.f, peakR = 0.f, largestL = 0.f, largestR = 0.f;
    };

    // A channel's running maxima gathered by the caller: of the magnitudes (level, peak,
    // overload), and of the mean squares.
    void StorePeak(int c, float peakValue)
    {
        Accumulate(level[c], peakValue);
        Accumulate(peak[c], peakValue);
        Accumulate(overload[c], peakValue > 1.f ? 1.f : 0.f);
    }
    void StoreMeanSquareMax(int c, float meanSquareMax) { Accumulate(rms[c], meanSquareMax); }

    // The running maxima of MeterSidechainBlock and MeterVuMagnitudeBlock, kept by the caller.
    void MeterSidechainPeak(float m) { Accumulate(sidechain, m); }
    void MeterVuPeak(float m) { Accumulate(vu, m); }
    static float Max(float a, float b) { return b > a ? b : a; }

    CBaseEffect* owner;
    int processingOrder = 0;
    CMeterCell level[kMeterChannels] = {CMeterCell(-0.02f), CMeterCell(-0.02f), CMeterCell(-0.02f), CMeterCell(-0.02f)};
    CMeterCell rms[kMeterChannels] = {CMeterCell(-0.02f), CMeterCell(-0.02f), CMeterCell(-0.02f), CMeterCell(-0.02f)};
    CPeakCell peak[kMeterChannels] = {CPeakCell(-0.012f), CPeakCell(-0.012f), CPeakCell(-0.012f), CPeakCell(-0.012f)};
    CMeterCell overload[kMeterChannels] = {CMeterCell(-0.00015f), CMeterCell(-0.00015f), CMeterCell(-0.00015f),
                                           CMeterCell(-0.00015f)};
    CMeterCell sidechain{-0.01f};
    CMeterCell vu{-0.005f};
    CRelaxed<float> sampleRate = 0.f;
    CCircularBuffer analysis;
    CRelaxed<bool> enabled = false;
    // The parameter generation at the last SettingsMoved; none after Reset or a new rate.
    static constexpr uint64_t NO_GENERATION = ~(uint64_t)0;
    uint64_t settingsGeneration = NO_GENERATION;
    TesselDSP::CRmsDetector<float> rmsDetectors[kMeterChannels] = {
        TesselDSP::CRmsDetector<float>(0.f), TesselDSP::CRmsDetector<float>(0.f),
        TesselDSP::CRmsDetector<float>(0.f), TesselDSP::CRmsDetector<float>(0.f)};

private:
    static void Accumulate(CMeterCell& cell, float x)
    {
        if (x > cell.accumulator)
            cell.accumulator = x;
    }
    void MeterChannel(int c, float x)
    {
        const float a = fabsf(x);
        Accumulate(level[c], a);
        Accumulate(rms[c], rmsDetectors[c].ProcessMeanSquare(a));
        Accumulate(peak[c], a);
        Accumulate(overload[c], a > 1.f ? 1.f : 0.f);
    }
    // The peaks four at a time; both channels' mean squares side by side in the two low lanes of
    // one register.
    void MeterPairBlock(int first, const float* left, const float* right, int n)
    {
        auto leftRun = rmsDetectors[first].BeginRun();
        auto rightRun = rmsDetectors[first + 1].BeginRun();
        TesselDSP::CMeanSquares4 run{_mm_setr_ps(leftRun.coefficient, rightRun.coefficient, 0.f, 0.f),
                                     _mm_setr_ps(leftRun.meanSquare, rightRun.meanSquare, 0.f, 0.f),
                                     _mm_setzero_ps()};
        for (int k = 0; k < n; ++k)
            run.Step(_mm_unpacklo_ps(_mm_load_ss(left + k), _mm_load_ss(right + k)));
        alignas(16) float lanes[4], largestLanes[4];
        _mm_store_ps(lanes, run.meanSquare);
        _mm_store_ps(largestLanes, run.largest);
        leftRun.meanSquare = lanes[0];
        rightRun.meanSquare = lanes[1];
        rmsDetectors[first].EndRun(leftRun);
        rmsDetectors[first + 1].EndRun(rightRun);
        StoreChannel(first, PeakOf(left, n), largestLanes[0]);
        StoreChannel(first + 1, PeakOf(right, n), largestLanes[1]);
    }
    void StoreChannel(int c, float peakValue, float meanSquareMax)
    {
        StorePeak(c, peakValue);
        StoreMeanSquareMax(c, meanSquareMax);
    }
    void MeterPair(int first, float left, float right)
    {
        MeterChannel(first, left);
        MeterChannel(first + 1, right);
    }
};

// Stands in a slot whose module the product does not run: silent meters, untouched samples.
class CPlaceholderModule : public CProcessingModule
{
public:
    using CProcessingModule::CProcessingModule;
    void ProcessSample(float&, float&) override {}
};

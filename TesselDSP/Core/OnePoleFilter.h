// Stereo first-order low- or high-pass (type 0 or 1), transposed direct form II in double.
#pragma once

#include <emmintrin.h>

#include <cmath>
#include <cstdint>

#include "DenormalKiller.h"
#include "FilterResponse.h"
#include "Relaxed.h"
#include "SectionStep.h"
#include "Util.h"

namespace TesselDSP
{

template <typename T>
class COnePoleFilter
{
public:
    explicit COnePoleFilter(T sampleRate) : sampleRate(sampleRate)
    {
        CopyToPairs();
        ClearState();
    }

    // A type other than 0 or 1 is recorded but keeps the previous coefficients.
    void Set(int newType, T newFrequency)
    {
        // Owners set their filters every sub-block; an unchanged design gives the same coefficients.
        if (newType == type && newFrequency == frequency && designedRate == sampleRate)
            return;
        designedRate = sampleRate;
        type = newType;
        frequency = newFrequency;
        const T p = std::exp(newFrequency * static_cast<T>(-TWO_PI) / sampleRate);
        if (newType == 0)
        {
            b0 = static_cast<T>(1) - p;
            b1 = static_cast<T>(0);
            a1 = -p;
        }
        else if (newType == 1)
        {
            const T nb0 = (static_cast<T>(1) + p) * static_cast<T>(0.5);
            b0 = nb0;
            b1 = -nb0;
            a1 = -p;
        }
        CopyToPairs();
    }

    void SetSampleRate(T rate)
    {
        sampleRate = rate;
        ClearState();
        if (type >= 0)
            Set(type, frequency);
    }

    void Reset() { ClearState(); }

    void ProcessStereo(T& left, T& right) { ProcessBlock(&left, &right, 1); }

    // ProcessStereo over n samples in turn, the state kept in a register between them.
    void ProcessBlock(T* left, T* right, int n)
    {
        CRun run = BeginRun();
        StepBlock(run, left, right, n);
        _mm_store_pd(state, run.s);
    }

    // Multiplies this filter's magnitude into response (user-interface thread).
    void GetMagnitudeResponse(CFilterResponseSpec& responseGrid, double* response) const
    {
        CFilterTransferFunction tf;
        if (static_cast<T>(static_cast<float>(responseGrid.GetSampleRate())) == sampleRate.load())
        {
            tf = DesignedTransferFunction();
        }
        else
        {
            COnePoleFilter other(static_cast<T>(responseGrid.GetSampleRate()));
            other.Set(type, frequency);
            tf = other.DesignedTransferFunction();
        }
        FilterMagnitudeResponse(tf, responseGrid, response);
    }

    int GetType() const { return type; }
    T GetFrequency() const { return frequency; }
    T GetSampleRate() const { return sampleRate; }

private:
    using CRun = COnePoleRegisters<CDouble2>;
    CRun BeginRun() const
    {
        return {_mm_load_pd(pb0), _mm_load_pd(pb1), _mm_load_pd(pa1), _mm_load_pd(state)};
    }

    void CopyToPairs()
    {
        pb0[0] = pb0[1] = static_cast<double>(b0.load());
        pb1[0] = pb1[1] = static_cast<double>(b1.load());
        pa1[0] = pa1[1] = static_cast<double>(a1.load());
    }

    void ClearState()
    {
        state[0] = state[1] = 0.0;
        further[0] = further[1] = static_cast<T>(0);
    }

    CFilterTransferFunction DesignedTransferFunction() const
    {
        CFilterTransferFunction tf;
        tf.b0 = static_cast<double>(b0.load());
        tf.b1 = static_cast<double>(b1.load());
        tf.a1 = static_cast<double>(a1.load());
        return tf;
    }

    CDenormalKiller guard;
    alignas(16) double pb0[2];
    alignas(16) double pb1[2];
    alignas(16) double pa1[2];
    alignas(16) double state[2];
    CRelaxed<T> sampleRate;
    CRelaxed<T> b0 = static_cast<T>(1);
    CRelaxed<T> b1 = static_cast<T>(0);
    CRelaxed<T> a1 = static_cast<T>(0);
    T further[2] = {};  // cleared with the state; kept for the processors that use them
    CRelaxed<T> frequency = static_cast<T>(0);
    CRelaxed<int32_t> type = -1;
    T designedRate = static_cast<T>(-1);  // the rate of the last design (audio thread only)
};

}  // namespace TesselDSP

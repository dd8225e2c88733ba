// Stereo second-order section. T is the type of the design values; M chooses the design:
// 1 the cookbook formulas (Q, bandwidth in octaves or shelf slope), 0 the bilinear designs on
// K = tan(pi f / fs) (Q everywhere). A single-precision design whose poles lie too near z = 1
// for single precision is computed in double. Processing is transposed direct form II in
// double, both channels as one SSE2 pair.
#pragma once

#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "DenormalKiller.h"
#include "FilterResponse.h"
#include "Relaxed.h"
#include "SectionStep.h"
#include "Util.h"

namespace TesselDSP
{

enum EBiquadType
{
    kBiquadUnset = -1,
    kBiquadLowPass = 0,
    kBiquadHighPass = 1,
    kBiquadBandPass = 2,
    kBiquadNotch = 3,
    kBiquadPeaking = 4,
    kBiquadLowShelf = 5,
    kBiquadHighShelf = 6,
};

template <typename T, int M>
class CBiquadFilter
{
public:
    explicit CBiquadFilter(T sampleRate) : sampleRate(sampleRate)
    {
        // Pass-through and silence until designed, so an early call is harmless.
        CopyToPairs();
        ClearState();
    }

    void SetSampleRate(T rate)
    {
        sampleRate = rate;
        ClearState();
        if (type >= 0)
        {
            designedRate = rate;
            Design();
            CopyToPairs();
        }
    }

    // Keeps the state, so a running filter can be retuned.
    void Set(int newType, T newFrequency, T newShape, T newGain)
    {
        // Owners set their filters every sub-block; an unchanged design gives the same coefficients.
        if (newType == type && newFrequency == frequency && newShape == shape && newGain == gain &&
            designedRate == sampleRate)
            return;
        designedRate = sampleRate;
        type = newType;
        frequency = newFrequency;
        shape = newShape;
        gain = newGain;
        Design();
        CopyToPairs();
    }

    void Reset() { ClearState(); }

    void ProcessStereo(T& left, T& right) { ProcessBlock(&left, &right, 1); }

    // ProcessStereo over n samples in turn, the state kept in registers between them.
    void ProcessBlock(T* left, T* right, int n)
    {
        CRun run = BeginRun();
        StepBlock(run, left, right, n);
        EndRun(run);
    }

    // Coefficients and state held by the caller, so that several filters can run side by side in
    // one loop with their state in registers. Step is ProcessStereo on a pair of doubles (left
    // low); the caller converts to and from T as ProcessStereo does.
    using CRun = CSectionRegisters<CDouble2>;
    CRun BeginRun() const
    {
        return {_mm_load_pd(pb0), _mm_load_pd(pb1), _mm_load_pd(pb2), _mm_load_pd(pa1),
                _mm_load_pd(pa2), _mm_load_pd(state1), _mm_load_pd(state2)};
    }
    void EndRun(const CRun& run)
    {
        _mm_store_pd(state1, run.s1);
        _mm_store_pd(state2, run.s2);
    }

    void ComputeRBJ() { Compute<1>(); }
    void ComputeZLZ() { Compute<0>(); }

    // Multiplies this filter's magnitude into response; callable from the user-interface thread
    // while the audio thread runs the filter (the pairs and state are not touched).
    void GetMagnitudeResponse(CFilterResponseSpec& responseGrid, double* response) const
    {
        CFilterTransferFunction tf;
        if (static_cast<T>(static_cast<float>(responseGrid.GetSampleRate())) == sampleRate.load())
        {
            tf = DesignedTransferFunction();
        }
        else
        {
            CBiquadFilter other(static_cast<T>(responseGrid.GetSampleRate()));
            other.Set(type, frequency, shape, gain);
            tf = other.DesignedTransferFunction();
        }
        FilterMagnitudeResponse(tf, responseGrid, response);
    }

    int GetType() const { return type; }
    T GetFrequency() const { return frequency; }
    T GetShape() const { return shape; }
    T GetGain() const { return gain; }
    T GetSampleRate() const { return sampleRate; }

private:
    // The five coefficients of a design, and how near its poles may lie to z = 1: 1 - cos(w0)
    // in design 1, K² in design 0.
    template <typename U>
    struct CDesign
    {
        void Set(U nb0, U nb1, U nb2, U na1, U na2)
        {
            b0 = nb0;
            b1 = nb1;
            b2 = nb2;
            a1 = na1;
            a2 = na2;
        }
        U b0, b1, b2, a1, a2;
        U nearness;
    };

    template <typename U>
    static CDesign<U> DesignRBJ(int t, U rate, U f0, U shape, U gain);
    template <typename U>
    static CDesign<U> DesignZLZ(int t, U rate, U f0, U shape, U gain);
    template <int D, typename U>
    static CDesign<U> DesignOf(int t, U rate, U f0, U shape, U gain)
    {
        if constexpr (D == 1)
            return DesignRBJ<U>(t, rate, f0, shape, gain);
        else
            return DesignZLZ<U>(t, rate, f0, shape, gain);
    }

    void Design() { Compute<M>(); }

    // Below this nearness single precision keeps fewer than about ten bits of the poles'
    // distance from z = 1 (high rates, low corners): the design loses its corner and, at
    // 384 kHz and above, its stability. Such designs are computed in double and kept so.
    static constexpr double SINGLE_PRECISION_NEARNESS = 1.0 / 16384.0;

    template <int D>
    void Compute()
    {
        const int t = type;
        if (t < kBiquadLowPass || t > kBiquadHighShelf)
            return;
        const T rate = sampleRate, f0 = frequency, q = shape, g = gain;
        const CDesign<T> d = DesignOf<D, T>(t, rate, f0, q, g);
        if constexpr (!std::is_same_v<T, double>)
        {
            if (!(static_cast<double>(d.nearness) >= SINGLE_PRECISION_NEARNESS))
            {
                const CDesign<double> e = DesignOf<D, double>(t, rate, f0, q, g);
                SetDesigned(e);
                return;
            }
        }
        SetDesigned(d);
    }

    void CopyToPairs()
    {
        const double values[5] = {static_cast<double>(b0.load()), static_cast<double>(b1.load()),
                                  static_cast<double>(b2.load()), static_cast<double>(a1.load()),
                                  static_cast<double>(a2.load())};
        double* pairs[5] = {pb0, pb1, pb2, pa1, pa2};
        for (int i = 0; i < 5; ++i)
            pairs[i][0] = pairs[i][1] = values[i];
    }

    void ClearState()
    {
        state1[0] = state1[1] = 0.0;
        state2[0] = state2[1] = 0.0;
        for (T& v : further)
            v = static_cast<T>(0);
    }

    template <typename U>
    void SetDesigned(const CDesign<U>& d)
    {
        b0 = static_cast<double>(d.b0);
        b1 = static_cast<double>(d.b1);
        b2 = static_cast<double>(d.b2);
        a1 = static_cast<double>(d.a1);
        a2 = static_cast<double>(d.a2);
    }

    CFilterTransferFunction DesignedTransferFunction() const
    {
        CFilterTransferFunction tf;
        tf.b0 = static_cast<double>(b0.load());
        tf.b1 = static_cast<double>(b1.load());
        tf.b2 = static_cast<double>(b2.load());
        tf.a1 = static_cast<double>(a1.load());
        tf.a2 = static_cast<double>(a2.load());
        return tf;
    }

    CDenormalKiller guard;
    alignas(16) double pb0[2];
    alignas(16) double pb1[2];
    alignas(16) double pb2[2];
    alignas(16) double pa1[2];
    alignas(16) double pa2[2];
    alignas(16) double state1[2];
    alignas(16) double state2[2];
    // The design values are read by the views on another thread: relaxed atomics. The
    // coefficients are held in double, which a single-precision design widens exactly.
    CRelaxed<T> sampleRate;
    CRelaxed<double> b0 = 1.0;
    CRelaxed<double> b1 = 0.0;
    CRelaxed<double> b2 = 0.0;
    CRelaxed<double> a1 = 0.0;
    CRelaxed<double> a2 = 0.0;
    T further[4] = {};  // cleared with the state; kept for the processors that use them
    CRelaxed<T> frequency = static_cast<T>(0);
    CRelaxed<T> shape = static_cast<T>(0);
    CRelaxed<T> gain = static_cast<T>(0);
    CRelaxed<int32_t> type = kBiquadUnset;
    T designedRate = static_cast<T>(-1);  // the rate of the last design (audio thread only)
};

template <typename T, int M>
template <typename U>
auto CBiquadFilter<T, M>::DesignRBJ(int t, U rate, U f0, U shape, U gain) -> CDesign<U>
{
    CDesign<U> d{};
    const U one = static_cast<U>(1);
    const U two = static_cast<U>(2);
    const U half = static_cast<U>(0.5);
    const U q = shape;
    const U w0 = f0 * static_cast<U>(TWO_PI) / rate;
    const U cs = static_cast<U>(std::cos(static_cast<double>(w0)));
    const U sn = static_cast<U>(std::sin(static_cast<double>(w0)));
    d.nearness = one - cs;
    U alpha = static_cast<U>(0);
    U A = one;
    U beta = static_cast<U>(0);
    if (t <= kBiquadHighPass)
    {
        alpha = sn * half / q;
    }
    else if (t <= kBiquadPeaking)
    {
        const U x = q * static_cast<U>(HALF_LN2) * w0 / sn;
        alpha = static_cast<U>(std::sinh(static_cast<double>(x)) * static_cast<double>(sn));
    }
    if (t >= kBiquadPeaking)
        A = DbToGain<U>(gain * half);
    if (t >= kBiquadLowShelf)
    {
        const U root = (one / q - one) * (one / A + A) + two;
        alpha = static_cast<U>(static_cast<double>(sn * half) * std::sqrt(static_cast<double>(root)));
        beta = static_cast<U>(2.0 * std::sqrt(static_cast<double>(A)) * static_cast<double>(alpha));
    }

    U n;
    switch (t)
    {
    case kBiquadLowPass:
    {
        n = one / (one + alpha);
        const U nb0 = (one - cs) * half * n;
        d.Set(nb0, two * nb0, nb0, -two * cs * n, (one - alpha) * n);
        break;
    }
    case kBiquadHighPass:
    {
        n = one / (one + alpha);
        const U nb0 = (one + cs) * half * n;
        d.Set(nb0, -two * nb0, nb0, -two * cs * n, (one - alpha) * n);
        break;
    }
    case kBiquadBandPass:
        n = one / (one + alpha);
        d.Set(alpha * n, static_cast<U>(0), -alpha * n, -two * cs * n, (one - alpha) * n);
        break;
    case kBiquadNotch:
        n = one / (one + alpha);
        d.Set(n, -two * cs * n, n, -two * cs * n, (one - alpha) * n);
        break;
    case kBiquadPeaking:
        n = one / (one + alpha / A);
        d.Set((one + alpha * A) * n, -two * cs * n, (one - alpha * A) * n, -two * cs * n,
              (one - alpha / A) * n);
        break;
    case kBiquadLowShelf:
        n = one / ((A + one) + (A - one) * cs + beta);
        d.Set(A * ((A + one) - (A - one) * cs + beta) * n, two * A * ((A - one) - (A + one) * cs) * n,
              A * ((A + one) - (A - one) * cs - beta) * n, -two * ((A + one) * cs + (A - one)) * n,
              ((A + one) + (A - one) * cs - beta) * n);
        break;
    default:  // kBiquadHighShelf
        n = one / ((A + one) - (A - one) * cs + beta);
        d.Set(A * ((A + one) + (A - one) * cs + beta) * n, -two * A * ((A - one) + (A + one) * cs) * n,
              A * ((A + one) + (A - one) * cs - beta) * n, two * ((A - one) - (A + one) * cs) * n,
              ((A + one) - (A - one) * cs - beta) * n);
        break;
    }
    return d;
}

template <typename T, int M>
template <typename U>
auto CBiquadFilter<T, M>::DesignZLZ(int t, U rate, U f0, U shape, U gain) -> CDesign<U>
{
    CDesign<U> d{};
    const U one = static_cast<U>(1);
    const U two = static_cast<U>(2);
    const U g = gain;
    const U V = static_cast<U>(FastPow2(static_cast<float>(std::fabs(g) * static_cast<U>(DB_TO_LOG2))));
    const U K = static_cast<U>(std::tan(static_cast<double>(f0 * static_cast<U>(PI) / rate)));
    const U K2 = K * K;
    d.nearness = K2;
    const U q = K / shape;
    const bool boost = g >= static_cast<U>(0);

    U n;
    switch (t)
    {
    case kBiquadLowPass:
    {
        n = one / (one + q + K2);
        const U nb0 = K2 * n;
        d.Set(nb0, two * nb0, nb0, two * (K2 - one) * n, (one - q + K2) * n);
        break;
    }
    case kBiquadHighPass:
        n = one / (one + q + K2);
        d.Set(n, -two * n, n, two * (K2 - one) * n, (one - q + K2) * n);
        break;
    case kBiquadBandPass:
        n = one / (one + q + K2);
        d.Set(q * n, static_cast<U>(0), -q * n, two * (K2 - one) * n, (one - q + K2) * n);
        break;
    case kBiquadNotch:
    {
        n = one / (one + q + K2);
        const U nb0 = (one + K2) * n;
        const U nb1 = two * (K2 - one) * n;
        d.Set(nb0, nb1, nb0, nb1, (one - q + K2) * n);
        break;
    }
    case kBiquadPeaking:
        if (boost)
        {
            n = one / (one + q + K2);
            const U nb1 = two * (K2 - one) * n;
            d.Set((one + V * q + K2) * n, nb1, (one - V * q + K2) * n, nb1, (one - q + K2) * n);
        }
        else
        {
            n = one / (one + V * q + K2);
            const U nb1 = two * (K2 - one) * n;
            d.Set((one + q + K2) * n, nb1, (one - q + K2) * n, nb1, (one - V * q + K2) * n);
        }
        break;
    case kBiquadLowShelf:
    {
        const U s = static_cast<U>(std::sqrt(static_cast<double>(V)) * static_cast<double>(q));
        if (boost)
        {
            n = one / (one + q + K2);
            d.Set((one + s + V * K2) * n, two * (V * K2 - one) * n, (one - s + V * K2) * n,
                  two * (K2 - one) * n, (one - q + K2) * n);
        }
        else
        {
            n = one / (one + s + V * K2);
            d.Set((one + q + K2) * n, two * (K2 - one) * n, (one - q + K2) * n, two * (V * K2 - one) * n,
                  (one - s + V * K2) * n);
        }
        break;
    }
    default:  // kBiquadHighShelf
    {
        const U s = static_cast<U>(std::sqrt(static_cast<double>(V)) * static_cast<double>(q));
        if (boost)
        {
            n = one / (one + q + K2);
            d.Set((V + s + K2) * n, two * (K2 - V) * n, (V - s + K2) * n, two * (K2 - one) * n,
                  (one - q + K2) * n);
        }
        else
        {
            n = one / (V + s + K2);
            d.Set((one + q + K2) * n, two * (K2 - one) * n, (one - q + K2) * n, two * (K2 - V) * n,
                  (V - s + K2) * n);
        }
        break;
    }
    }
    return d;
}

}  // namespace TesselDSP

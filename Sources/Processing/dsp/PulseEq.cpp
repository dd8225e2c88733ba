#include "PulseEq.h"

#include "TesselDSP/Core/WideSection.h"

#include <immintrin.h>

#include <cmath>
#include <utility>
#include <vector>

namespace dsp {

namespace {

constexpr float SHELF_SLOPE = 0.55f;
constexpr float MAX_LOW_CORNER = 16000.f;

}  // namespace

CPulseEq::CPulseEq(float sampleRate)
    : lfBoost(sampleRate), lfAtten(sampleRate), hfAtten(sampleRate), hfBoost(sampleRate)
{
    // Flat until the first setter calls switch the sections on.
    lfBoost.Set(TesselDSP::kBiquadLowShelf, 100.f, SHELF_SLOPE, 0.f);
    lfAtten.Set(TesselDSP::kBiquadLowShelf, 100.f, SHELF_SLOPE, 0.f);
    hfBoost.Set(TesselDSP::kBiquadPeaking, 1000.f, 0.71f, 0.f);
    hfAtten.Set(TesselDSP::kBiquadHighShelf, 10000.f, SHELF_SLOPE, 0.f);
}

void CPulseEq::Reset()
{
    lfBoost.Reset();
    lfAtten.Reset();
    hfBoost.Reset();
    hfAtten.Reset();
}

void CPulseEq::SetSampleRate(float rate)
{
    lfBoost.SetSampleRate(rate);
    lfAtten.SetSampleRate(rate);
    hfBoost.SetSampleRate(rate);
    hfAtten.SetSampleRate(rate);
}

void CPulseEq::SetLfBoost(float frequency, float amount)
{
    if (lastLfBoost.Repeats(frequency, amount, 0.f))
        return;
    lastLfBoost.Store(frequency, amount, 0.f);
    const float gain = 16.8f * amount;
    lfBoostActive = gain != 0.f;
    if (gain == 0.f)
        return;
    // The corner falls as the boost grows, so a strong boost stays a low-bass lift.
    const float corner = fminf(frequency * 24.f * powf(fmaxf(amount * 10.f, 0.5f), -0.9f), MAX_LOW_CORNER);
    lfBoost.Set(TesselDSP::kBiquadLowShelf, corner, SHELF_SLOPE, gain);
}

void CPulseEq::SetLfAtten(float frequency, float amount)
{
    if (lastLfAtten.Repeats(frequency, amount, 0.f))
        return;
    lastLfAtten.Store(frequency, amount, 0.f);
    const float gain = -20.f * amount;
    lfAttenActive = gain != 0.f;
    if (gain == 0.f)
        return;
    const float corner =
        fminf(frequency * 93.f * powf(fmaxf(amount * 10.f, 0.5f) + 1.f, -1.19f), MAX_LOW_CORNER);
    lfAtten.Set(TesselDSP::kBiquadLowShelf, corner, SHELF_SLOPE, gain);
}

void CPulseEq::SetHfBoost(float frequency, float amount, float bandwidth)
{
    if (lastHfBoost.Repeats(frequency, amount, bandwidth))
        return;
    lastHfBoost.Store(frequency, amount, bandwidth);
    // A wider bell (lower Q) gets less gain for the same amount.
    const float q = bandwidth * bandwidth * 0.2188f + bandwidth * -0.6354f + 0.925f;
    const float gain = (q * q * -2.06f + 4.f * q) * amount + amount * amount * (18.f * q + 1.1f);
    hfBoostActive = gain != 0.f;
    if (gain == 0.f)
        return;
    hfBoost.Set(TesselDSP::kBiquadPeaking, frequency, q, gain);
}

void CPulseEq::SetHfAtten(float frequency, float amount)
{
    if (lastHfAtten.Repeats(frequency, amount, 0.f))
        return;
    lastHfAtten.Store(frequency, amount, 0.f);
    const float gain = -14.f * amount;
    hfAttenActive = gain != 0.f;
    if (gain == 0.f)
        return;
    hfAtten.Set(TesselDSP::kBiquadHighShelf, frequency * 0.4f, SHELF_SLOPE, gain);
}

namespace {

// The pair as floats in the low lanes: widening is exact and narrowing rounds each lane as a
// scalar conversion does, so every section sees what ProcessStereo gives it.
inline __m128 LoadPair(const float* left, const float* right, int k)
{
    return _mm_unpacklo_ps(_mm_load_ss(left + k), _mm_load_ss(right + k));
}

inline void StorePair(float* left, float* right, int k, __m128 x)
{
    _mm_store_ss(left + k, x);
    _mm_store_ss(right + k, _mm_shuffle_ps(x, x, _MM_SHUFFLE(1, 1, 1, 1)));
}

template <typename TRun>
inline __m128 Step(TRun& run, __m128 x)
{
    return _mm_cvtpd_ps(run.Step(_mm_cvtps_pd(x)));
}

// With AVX, two sections share one register: the low shelves both take the same sample, and the
// bell and the high shelf take samples two apart.
using TesselDSP::CWideSection;
using TesselDSP::HasAvx;
using TesselDSP::Join;
using TesselDSP::Narrow;
using TesselDSP::Widen;
using TesselDSP::WideStep;

template <typename TTail>
struct CWidePipe
{
    CWideSection low;   // low boost | low cut, on sample k
    CWideSection high;  // bell on sample k - 1 | high shelf on sample k - 3
    TTail tail;     // on sample k - 4
    __m128 lowOut;  // the low stage's sample k - 1
    // The last two results of high: the bell's sample k - 2 | the high shelf's k - 4, and the
    // bell's k - 3 | the high shelf's k - 5. The shelf waits two samples behind the bell, so that
    // the register they share never waits on its own previous result.
    __m128 highOut1;
    __m128 highOut2;
};

// Iteration k of the pipeline over n samples; the flags say which stages hold a sample.
template <bool TAIL, typename TTail>
TESSEL_AVX inline void WideIteration(CWidePipe<TTail>& p, float* left, float* right, int k, bool lowOn, bool bellOn,
                                 bool shelfOn, bool outOn)
{
    if (outOn)
    {
        __m128 y = _mm_movehl_ps(p.highOut1, p.highOut1);
        if (TAIL)
            y = _mm_cvtpd_ps(p.tail.Step(_mm_cvtps_pd(y)));
        StorePair(left, right, k - 4, y);
    }
    __m128 highOut = p.highOut1;
    if (bellOn || shelfOn)
    {
        const CWideSection before = p.high;
        const __m256d y = WideStep(p.high, _mm256_cvtps_pd(_mm_movelh_ps(p.lowOut, p.highOut2)));
        if (!shelfOn)
        {
            p.high.s1 = _mm256_blend_pd(p.high.s1, before.s1, 0xC);
            p.high.s2 = _mm256_blend_pd(p.high.s2, before.s2, 0xC);
        }
        else if (!bellOn)
        {
            p.high.s1 = _mm256_blend_pd(p.high.s1, before.s1, 0x3);
            p.high.s2 = _mm256_blend_pd(p.high.s2, before.s2, 0x3);
        }
        highOut = _mm256_cvtpd_ps(y);
    }
    p.highOut2 = p.highOut1;
    p.highOut1 = highOut;
    if (lowOn)
    {
        const __m128 x = LoadPair(left, right, k);
        const __m128d wide = _mm_cvtps_pd(x);
        const __m128 both = _mm256_cvtpd_ps(WideStep(p.low, Join(wide, wide)));
        p.lowOut = _mm_sub_ps(_mm_add_ps(both, _mm_movehl_ps(both, both)), x);
    }
}

// Answers how many of side's steps it took.
template <bool TAIL, typename TLowRun, typename THighRun>
TESSEL_AVX int RunWide(TLowRun& lowBoost, TLowRun& lowCut, THighRun& bell, TLowRun& shelf, THighRun& tail, float* left,
                   float* right, int n, const CPulseEq::CSideSteps& side)
{
    const __m128 zero = _mm_setzero_ps();
    CWidePipe<THighRun> p{Widen(lowBoost, lowCut), Widen(bell, shelf), tail, zero, zero, zero};
    auto holds = [n](int k, int delay) { return k >= delay && k - delay < n; };
    int k = 0;
    for (; k < 4; ++k)
        WideIteration<TAIL>(p, left, right, k, holds(k, 0), holds(k, 1), holds(k, 3), holds(k, 4));
    int taken = 0;
    if (side.count > 0)
    {
        TesselDSP::CMeanSquares4 run = *side.run;
        for (; k < n && taken < side.count; ++k, ++taken)
        {
            WideIteration<TAIL>(p, left, right, k, true, true, true, true);
            run.Step(_mm_loadu_ps(side.lanes + 4 * taken));
        }
        *side.run = run;
    }
    for (; k < n; ++k)
        WideIteration<TAIL>(p, left, right, k, true, true, true, true);
    for (; k < n + 4; ++k)
        WideIteration<TAIL>(p, left, right, k, holds(k, 0), holds(k, 1), holds(k, 3), holds(k, 4));
    Narrow(p.low, lowBoost, lowCut);
    Narrow(p.high, bell, shelf);
    tail = p.tail;
    return taken;
}


// With AVX-512 all four sections share one register: [low boost | low cut | bell | high shelf].
// That register's step needs all its lanes, so a stage fed from the previous sample would hold
// every lane up on the conversions and the low pair's sum between them. Instead each stage, the
// tail too, runs LAG samples behind the one before it, and its input has LAG steps to arrive.
using TesselDSP::CQuadSection;
using TesselDSP::HasAvx512;

constexpr int LAG = 4;  // also the steps of a group, which loads and stores four samples at once
static_assert(LAG == 4, "a group's loads, stores and slots are written for four samples");
constexpr int QUAD_DEPTH = 3 * LAG;  // steps from a sample's load to its store
// Shorter runs take the AVX form: its shallower pipeline fills and drains in fewer steps, which
// there outweighs the wider register (they break even at about 40 samples).
constexpr int QUAD_SHORTEST = 48;

struct CQuadPipe
{
    CQuadSection sections;  // low pair on sample k, bell on k - LAG, high shelf on k - 2 LAG
    // The tail in the upper half, on sample k - 3 LAG; the lower half has zero coefficients.
    CWideSection tail;
    // Per k mod LAG, as float pairs: unused, the high shelf's sample k - 3 LAG | the low stage's
    // sample k - LAG, the bell's k - 2 LAG: what the tail, the bell and the high shelf take at k.
    __m256 links[LAG];
};

// Step k, with x the sample pair in the low lanes; returns the pair that leaves the pipeline in
// the upper half. FULL when every stage holds a sample, else only the lanes that do change state.
template <int SLOT, bool FULL, bool TAIL>
TESSEL_AVX512 __attribute__((always_inline)) inline __m128 QuadStep(CQuadPipe& p, __m128 x, int k, int n)
{
    const CQuadSection before = p.sections;
    const CWideSection tailBefore = p.tail;
    // One conversion widens the input of all five sections: [x | shelf's | low's | bell's].
    const __m256 floats = _mm256_blend_ps(_mm256_castps128_ps256(x), p.links[SLOT], 0xFC);
    const TesselDSP::CDouble8 wide = _mm512_maskz_cvtps_pd(0xFF, floats);
    __m128 y = _mm256_castps256_ps128(floats);
    if (TAIL)
        y = _mm256_cvtpd_ps(WideStep(p.tail, __builtin_shufflevector(wide, wide, 0, 1, 2, 3)));
    TesselDSP::CDouble8 out;
    p.sections.Step(__builtin_shufflevector(wide, wide, 0, 1, 0, 1, 4, 5, 6, 7), out);
    if (!FULL)
    {
        auto holds = [k, n](int delay) { return k >= delay && k - delay < n; };
        const __mmask8 active =
            static_cast<__mmask8>((holds(0) ? 0x0F : 0) | (holds(LAG) ? 0x30 : 0) | (holds(2 * LAG) ? 0xC0 : 0));
        p.sections.s1 = _mm512_mask_blend_pd(active, before.s1, p.sections.s1);
        p.sections.s2 = _mm512_mask_blend_pd(active, before.s2, p.sections.s2);
        const __mmask8 tailOn = holds(3 * LAG) ? 0xF : 0;
        p.tail.s1 = _mm256_mask_blend_pd(tailOn, tailBefore.s1, p.tail.s1);
        p.tail.s2 = _mm256_mask_blend_pd(tailOn, tailBefore.s2, p.tail.s2);
    }
    const __m256 both = _mm512_maskz_cvtpd_ps(0xFF, out);
    const __m128 low = _mm256_castps256_ps128(both);
    const __m128 lowOut = _mm_sub_ps(_mm_add_ps(low, _mm_movehl_ps(low, low)), x);
    p.links[SLOT] =
        _mm256_permutex2var_ps(_mm256_castps128_ps256(lowOut), _mm256_setr_epi32(0, 1, 14, 15, 0, 1, 12, 13), both);
    return y;
}

// The LAG steps from k, a multiple of LAG.
template <bool FULL, bool TAIL, int... SLOTS>
TESSEL_AVX512 __attribute__((always_inline)) inline void QuadGroup(CQuadPipe& p, float* left, float* right, int k,
                                                                   int n, std::integer_sequence<int, SLOTS...>)
{
    // Filling and draining take the samples that exist by masked loads and stores, which never
    // touch the lanes left out.
    auto valid = [n](int from) { return static_cast<__mmask8>(n - from >= LAG ? 0xF : (1 << (n - from)) - 1); };
    __m128 l = _mm_setzero_ps(), r = _mm_setzero_ps();
    if (FULL)
    {
        l = _mm_loadu_ps(left + k);
        r = _mm_loadu_ps(right + k);
    }
    else if (k < n)
    {
        l = _mm_maskz_loadu_ps(valid(k), left + k);
        r = _mm_maskz_loadu_ps(valid(k), right + k);
    }
    const __m128 pairs01 = _mm_unpacklo_ps(l, r), pairs23 = _mm_unpackhi_ps(l, r);
    const __m128 x[LAG] = {pairs01, _mm_movehl_ps(pairs01, pairs01), pairs23, _mm_movehl_ps(pairs23, pairs23)};
    __m128 y[LAG];
    ((y[SLOTS] = QuadStep<SLOTS, FULL, TAIL>(p, x[SLOTS], k + SLOTS, n)), ...);
    const __m128 y01 = _mm_shuffle_ps(y[0], y[1], _MM_SHUFFLE(3, 2, 3, 2));
    const __m128 y23 = _mm_shuffle_ps(y[2], y[3], _MM_SHUFFLE(3, 2, 3, 2));
    const __m128 outL = _mm_shuffle_ps(y01, y23, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 outR = _mm_shuffle_ps(y01, y23, _MM_SHUFFLE(3, 1, 3, 1));
    const int first = k - QUAD_DEPTH;  // a multiple of LAG, so the group's outputs all exist or none
    if (FULL)
    {
        _mm_storeu_ps(left + first, outL);
        _mm_storeu_ps(right + first, outR);
    }
    else if (first >= 0 && first < n)
    {
        _mm_mask_storeu_ps(left + first, valid(first), outL);
        _mm_mask_storeu_ps(right + first, valid(first), outR);
    }
}

// Answers how many of side's steps it took.
template <bool TAIL, typename TLowRun, typename THighRun>
TESSEL_AVX512 int RunQuad(TLowRun& lowBoost, TLowRun& lowCut, THighRun& bell, TLowRun& shelf, THighRun& tail,
                          float* left, float* right, int n, const CPulseEq::CSideSteps& side)
{
    THighRun none{};
    CQuadPipe p{TesselDSP::Widen(lowBoost, lowCut, bell, shelf), Widen(none, tail), {}};
    for (__m256& link : p.links)
        link = _mm256_setzero_ps();
    constexpr auto slots = std::make_integer_sequence<int, LAG>();
    const int end = n + QUAD_DEPTH;
    int k = 0;
    for (; k < end && !(k >= QUAD_DEPTH && k + LAG <= n); k += LAG)
        QuadGroup<false, TAIL>(p, left, right, k, n, slots);
    int taken = 0;
    if (side.count > 0)
    {
        TesselDSP::CMeanSquares4 run = *side.run;
        for (; k + LAG <= n && taken + LAG <= side.count; k += LAG, taken += LAG)
        {
            QuadGroup<true, TAIL>(p, left, right, k, n, slots);
            for (int step = 0; step < LAG; ++step)
                run.Step(_mm_loadu_ps(side.lanes + 4 * (taken + step)));
        }
        *side.run = run;
    }
    for (; k + LAG <= n; k += LAG)
        QuadGroup<true, TAIL>(p, left, right, k, n, slots);
    for (; k < end; k += LAG)
        QuadGroup<false, TAIL>(p, left, right, k, n, slots);
    TesselDSP::Narrow(p.sections, lowBoost, lowCut, bell, shelf);
    Narrow(p.tail, none, tail);
    return taken;
}


}  // namespace

template <bool LOW_BOOST, bool LOW_CUT, bool HIGH_BOOST, bool HIGH_CUT, bool TAIL>
void CPulseEq::RunBlock(float* left, float* right, int n, TesselDSP::CBiquadFilter<float, 0>* tail)
{
    if (n <= 0)
        return;
    auto lowBoost = lfBoost.BeginRun();
    auto lowCut = lfAtten.BeginRun();
    auto highBoost = hfBoost.BeginRun();
    auto highCut = hfAtten.BeginRun();
    auto after = TAIL ? tail->BeginRun() : hfBoost.BeginRun();
    auto low = [&](__m128 x) {
        if (!LOW_BOOST && !LOW_CUT)
            return x;
        const __m128 boost = LOW_BOOST ? Step(lowBoost, x) : x;
        const __m128 cut = LOW_CUT ? Step(lowCut, x) : x;
        return _mm_sub_ps(_mm_add_ps(boost, cut), x);
    };
    auto bell = [&](__m128 x) { return HIGH_BOOST ? Step(highBoost, x) : x; };
    auto shelf = [&](__m128 x) { return HIGH_CUT ? Step(highCut, x) : x; };
    auto last = [&](__m128 x) { return TAIL ? Step(after, x) : x; };

    // Stage s works on sample k - s, so that the four recurrences run side by side; each stage
    // still takes the samples in order, after the stages before it.
    __m128 a = low(LoadPair(left, right, 0));  // through stage 0, sample k - 1
    __m128 b = _mm_setzero_ps(), c = _mm_setzero_ps();
    if (n >= 2)
    {
        b = bell(a);
        a = low(LoadPair(left, right, 1));
    }
    if (n >= 3)
    {
        c = shelf(b);
        b = bell(a);
        a = low(LoadPair(left, right, 2));
    }
    for (int k = 3; k < n; ++k)
    {
        const __m128 d = last(c);
        c = shelf(b);
        b = bell(a);
        a = low(LoadPair(left, right, k));
        StorePair(left, right, k - 3, d);
    }
    // Drain the stages still holding samples.
    if (n >= 3)
        StorePair(left, right, n - 3, last(c));
    if (n >= 2)
        StorePair(left, right, n - 2, last(shelf(b)));
    StorePair(left, right, n - 1, last(shelf(bell(a))));

    if (LOW_BOOST)
        lfBoost.EndRun(lowBoost);
    if (LOW_CUT)
        lfAtten.EndRun(lowCut);
    if (HIGH_BOOST)
        hfBoost.EndRun(highBoost);
    if (HIGH_CUT)
        hfAtten.EndRun(highCut);
    if (TAIL)
        tail->EndRun(after);
}

void CPulseEq::ProcessBlock(float* left, float* right, int n, TesselDSP::CBiquadFilter<float, 0>* tail,
                            const CSideSteps& side)
{
    int taken = 0;
    using TRun = void (CPulseEq::*)(float*, float*, int, TesselDSP::CBiquadFilter<float, 0>*);
#define VX_RUNS(T)                                                                                            \
    &CPulseEq::RunBlock<false, false, false, false, T>, &CPulseEq::RunBlock<true, false, false, false, T>,   \
        &CPulseEq::RunBlock<false, true, false, false, T>, &CPulseEq::RunBlock<true, true, false, false, T>, \
        &CPulseEq::RunBlock<false, false, true, false, T>, &CPulseEq::RunBlock<true, false, true, false, T>, \
        &CPulseEq::RunBlock<false, true, true, false, T>, &CPulseEq::RunBlock<true, true, true, false, T>,   \
        &CPulseEq::RunBlock<false, false, false, true, T>, &CPulseEq::RunBlock<true, false, false, true, T>, \
        &CPulseEq::RunBlock<false, true, false, true, T>, &CPulseEq::RunBlock<true, true, false, true, T>,   \
        &CPulseEq::RunBlock<false, false, true, true, T>, &CPulseEq::RunBlock<true, false, true, true, T>,   \
        &CPulseEq::RunBlock<false, true, true, true, T>, &CPulseEq::RunBlock<true, true, true, true, T>
    static constexpr TRun RUNS[32] = {VX_RUNS(false), VX_RUNS(true)};
#undef VX_RUNS
    if (lfBoostActive && lfAttenActive && hfBoostActive && hfAttenActive && n > 0 && HasAvx())
    {
        auto lowBoost = lfBoost.BeginRun();
        auto lowCut = lfAtten.BeginRun();
        auto bell = hfBoost.BeginRun();
        auto shelf = hfAtten.BeginRun();
        auto after = tail ? tail->BeginRun() : bell;
        const bool quad = n >= QUAD_SHORTEST && HasAvx512();
        if (quad)
            taken = tail ? RunQuad<true>(lowBoost, lowCut, bell, shelf, after, left, right, n, side)
                         : RunQuad<false>(lowBoost, lowCut, bell, shelf, after, left, right, n, side);
        else
            taken = tail ? RunWide<true>(lowBoost, lowCut, bell, shelf, after, left, right, n, side)
                         : RunWide<false>(lowBoost, lowCut, bell, shelf, after, left, right, n, side);
        lfBoost.EndRun(lowBoost);
        lfAtten.EndRun(lowCut);
        hfBoost.EndRun(bell);
        hfAtten.EndRun(shelf);
        if (tail)
            tail->EndRun(after);
    }
    else
    {
        const int which = (lfBoostActive ? 1 : 0) | (lfAttenActive ? 2 : 0) | (hfBoostActive ? 4 : 0) |
                          (hfAttenActive ? 8 : 0) | (tail ? 16 : 0);
        (this->*RUNS[which])(left, right, n, tail);
    }
    if (taken < side.count)
        side.run->Steps(side.lanes + 4 * taken, side.count - taken);
}

void CPulseEq::GetMagnitudeResponse(TesselDSP::CFilterResponseSpec& responseGrid, double* response) const
{
    const int n = responseGrid.GetNumberOfPoints();
    const bool boost = lfBoostActive;
    const bool atten = lfAttenActive;
    if (boost || atten)
    {
        std::vector<double> boostResponse(static_cast<size_t>(n), 1.0);
        std::vector<double> attenResponse(static_cast<size_t>(n), 1.0);
        if (boost)
            lfBoost.GetMagnitudeResponse(responseGrid, boostResponse.data());
        if (atten)
            lfAtten.GetMagnitudeResponse(responseGrid, attenResponse.data());
        for (int i = 0; i < n; ++i)
            response[i] *= boostResponse[static_cast<size_t>(i)] + attenResponse[static_cast<size_t>(i)] - 1.0;
    }
    if (hfBoostActive)
        hfBoost.GetMagnitudeResponse(responseGrid, response);
    if (hfAttenActive)
        hfAtten.GetMagnitudeResponse(responseGrid, response);
}

}  // namespace dsp

// Second-order sections in series, run over a block in one loop. Each section sees the same input
// sequence as when run sample by sample through ProcessStereo (rounded to float between
// sections), but the sections' recursions overlap instead of running one block after another.
#pragma once

#include <emmintrin.h>
#include <immintrin.h>

#include <type_traits>

#include "TesselDSP/Core/BiquadFilter.h"
#include "TesselDSP/Core/WideSection.h"

namespace TesselDSP
{

namespace chain_detail
{

TESSEL_AVX inline __m256d RoundToFloat(__m256d y)
{
    return _mm256_cvtps_pd(_mm256_cvtpd_ps(y));
}

// The pipeline's shape for N sections: pairs H; the extra iterations D that the result of section
// H - 1 waits before section H takes it; the depth (iterations from a sample's entry to its
// result). In a short chain the ring of registers is short and its latency would set the pace;
// the wait spreads the ring over more iterations.
template <int N>
struct CShape
{
    static constexpr int H = N / 2;
    static constexpr int D = N <= 4 ? 1 : 0;
    static constexpr int DEPTH = N - 1 + D;
};

// Which halves of each register hold a sample in an iteration of the pipeline below: all of them
// in the steady part, fewer while it fills (iteration T) and drains (U iterations after the last
// sample entered). Pair P holds sections P (low half, on sample t - P) and P + H (high half, on
// sample t - P - H - D).
template <int N>
struct CSteady
{
    static constexpr bool Low(int) { return true; }
    static constexpr bool High(int) { return true; }
};
template <int N, int T>
struct CFilling
{
    static constexpr bool Low(int p) { return p <= T; }
    static constexpr bool High(int p) { return p + CShape<N>::H + CShape<N>::D <= T; }
};
template <int N, int U>
struct CDraining
{
    static constexpr bool Low(int p) { return U < p; }
    static constexpr bool High(int p) { return U < p + CShape<N>::H + CShape<N>::D; }
};

// The software pipeline of CSectionChain::RunWide: section i works on sample t - i (t - i - D
// from section H on) in iteration t, so that within an iteration no section waits for another.
// Sections p and p + H share a register; each takes the result its predecessor left in an
// earlier iteration, so the registers feed one another in a ring and none waits on its own
// result. A half without a sample keeps its state; a register with neither is not stepped.
template <int N>
struct CWidePipe
{
    static constexpr int H = CShape<N>::H, D = CShape<N>::D;
    CWideSection pair[H];
    __m256d out[H];
    __m128d wait[D + 1];  // section H - 1's results, newest first

    template <typename TPhase>
    TESSEL_AVX void Iterate(__m128d x)
    {
        __m256d in[H];
        wait[0] = _mm256_castpd256_pd128(out[H - 1]);
        in[0] = Join(x, wait[D]);
        for (int d = D; d > 0; --d)
            wait[d] = wait[d - 1];
        for (int p = 1; p < H; ++p)
            in[p] = out[p - 1];
        StepPairs<TPhase, 0>(in);
    }

    template <typename TPhase, int P>
    TESSEL_AVX void StepPairs(const __m256d* in)
    {
        if constexpr (P < H)
        {
            constexpr bool low = TPhase::Low(P), high = TPhase::High(P);
            if constexpr (low && high)
            {
                out[P] = RoundToFloat(WideStep(pair[P], in[P]));
            }
            else if constexpr (low || high)
            {
                const __m256d s1 = pair[P].s1, s2 = pair[P].s2;
                out[P] = RoundToFloat(WideStep(pair[P], in[P]));
                constexpr int KEEP = low ? 0xC : 0x3;
                pair[P].s1 = _mm256_blend_pd(pair[P].s1, s1, KEEP);
                pair[P].s2 = _mm256_blend_pd(pair[P].s2, s2, KEEP);
            }
            StepPairs<TPhase, P + 1>(in);
        }
    }
};

TESSEL_AVX inline __m128d LoadPair(const float* left, const float* right, int k)
{
    return _mm_cvtps_pd(_mm_unpacklo_ps(_mm_load_ss(left + k), _mm_load_ss(right + k)));
}


}  // namespace chain_detail

template <typename T>
class CSectionChain
{
    static_assert(std::is_same_v<T, float>, "sections hand single-precision samples on");

public:
    using CSection = CBiquadFilter<T, 0>;
    static constexpr int MAX_SECTIONS = 8;

    void Clear() { count = 0; }
    // Appends a section after those already in the chain; a null section or a full chain is
    // refused (false).
    bool Add(CSection* section)
    {
        if (section == nullptr || count == MAX_SECTIONS)
            return false;
        sections[count++] = section;
        return true;
    }
    int GetCount() const { return count; }

    void ProcessBlock(T* left, T* right, int n)
    {
        Run(left, right, n, [left, right](int k, T l, T r) {
            left[k] = l;
            right[k] = r;
        });
    }

    // Runs the chain over n samples and hands each result, in order, to sink(k, left, right). The
    // input may be the sink's own buffer: sample k is handed on only after sample k has been read.
    template <typename TSink>
    void Run(const T* left, const T* right, int n, TSink&& sink)
    {
        switch (count)
        {
        case 0:
            for (int k = 0; k < n; ++k)
                sink(k, left[k], right[k]);
            break;
        case 1: RunNarrow<1>(left, right, n, sink); break;
        case 2: Dispatch<2>(left, right, n, sink); break;
        case 3: RunNarrow<3>(left, right, n, sink); break;
        case 4: Dispatch<4>(left, right, n, sink); break;
        case 5: RunNarrow<5>(left, right, n, sink); break;
        case 6: Dispatch<6>(left, right, n, sink); break;
        case 7: RunNarrow<7>(left, right, n, sink); break;
        default: Dispatch<8>(left, right, n, sink); break;
        }
    }

private:
    template <int N, typename TSink>
    void Dispatch(const T* left, const T* right, int n, TSink& sink)
    {
        if (HasAvx())
            RunWide<N>(left, right, n, sink);
        else
            RunNarrow<N>(left, right, n, sink);
    }

    // Sample by sample through all sections in turn, each section's state in a register.
    template <int N, typename TSink>
    void RunNarrow(const T* left, const T* right, int n, TSink& sink)
    {
        typename CSection::CRun run[N];
        for (int i = 0; i < N; ++i)
            run[i] = sections[i]->BeginRun();
        for (int k = 0; k < n; ++k)
        {
            __m128d x = _mm_set_pd(static_cast<double>(right[k]), static_cast<double>(left[k]));
            for (int i = 0; i < N; ++i)
            {
                x = run[i].Step(x);
                if (i + 1 < N)
                    x = _mm_cvtps_pd(_mm_cvtpd_ps(x));
            }
            sink(k, static_cast<T>(_mm_cvtsd_f64(x)), static_cast<T>(_mm_cvtsd_f64(_mm_unpackhi_pd(x, x))));
        }
        for (int i = 0; i < N; ++i)
            sections[i]->EndRun(run[i]);
    }

    // The pipeline of chain_detail::CWidePipe over n samples; too short a run to fill it goes
    // sample by sample.
    template <int N, typename TSink>
    TESSEL_AVX void RunWide(const T* left, const T* right, int n, TSink& sink)
    {
        using namespace chain_detail;
        constexpr int H = N / 2;
        constexpr int DEPTH = chain_detail::CShape<N>::DEPTH;
        if (n < DEPTH)
        {
            RunNarrow<N>(left, right, n, sink);
            return;
        }
        CWidePipe<N> pipe;
        for (int p = 0; p < H; ++p)
        {
            pipe.pair[p] = Widen(sections[p]->BeginRun(), sections[p + H]->BeginRun());
            pipe.out[p] = _mm256_setzero_pd();
        }
        for (__m128d& w : pipe.wait)
            w = _mm_setzero_pd();
        Fill<N, 0>(pipe, left, right);
        for (int t = DEPTH; t < n; ++t)
        {
            pipe.template Iterate<CSteady<N>>(LoadPair(left, right, t));
            Emit(pipe, t - DEPTH, sink);
        }
        Drain<N, 0>(pipe, n, sink);
        for (int p = 0; p < H; ++p)
        {
            typename CSection::CRun low = sections[p]->BeginRun(), high = sections[p + H]->BeginRun();
            Narrow(pipe.pair[p], low, high);
            sections[p]->EndRun(low);
            sections[p + H]->EndRun(high);
        }
    }

    template <int N, int I>
    TESSEL_AVX static void Fill(chain_detail::CWidePipe<N>& pipe, const T* left, const T* right)
    {
        if constexpr (I < chain_detail::CShape<N>::DEPTH)
        {
            pipe.template Iterate<chain_detail::CFilling<N, I>>(chain_detail::LoadPair(left, right, I));
            Fill<N, I + 1>(pipe, left, right);
        }
    }

    template <int N, int U, typename TSink>
    TESSEL_AVX static void Drain(chain_detail::CWidePipe<N>& pipe, int n, TSink& sink)
    {
        if constexpr (U < chain_detail::CShape<N>::DEPTH)
        {
            pipe.template Iterate<chain_detail::CDraining<N, U>>(_mm_setzero_pd());
            Emit(pipe, n + U - chain_detail::CShape<N>::DEPTH, sink);
            Drain<N, U + 1>(pipe, n, sink);
        }
    }

    // The last section's result, sample k.
    template <int N, typename TSink>
    TESSEL_AVX static void Emit(const chain_detail::CWidePipe<N>& pipe, int k, TSink& sink)
    {
        const __m128 y = _mm_cvtpd_ps(_mm256_extractf128_pd(pipe.out[N / 2 - 1], 1));
        sink(k, _mm_cvtss_f32(y), _mm_cvtss_f32(_mm_shuffle_ps(y, y, _MM_SHUFFLE(1, 1, 1, 1))));
    }

    CSection* sections[MAX_SECTIONS] = {};
    int count = 0;
};

}  // namespace TesselDSP

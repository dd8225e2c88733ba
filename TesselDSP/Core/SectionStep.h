// The step of a second-order section (transposed direct form II) on a register of independent
// samples, written once for every form that runs one: a stereo pair of doubles in SSE2, two such
// pairs side by side in AVX, four in AVX-512. The operators are the compiler's vector arithmetic, lane by lane, in
// this order and without fused multiply-adds, so every form rounds exactly as the others do.
#pragma once

namespace TesselDSP
{

// Two, four and eight doubles as the compiler's vector types; __m128d, __m256d and __m512d convert
// to them.
typedef double CDouble2 __attribute__((vector_size(16)));
typedef double CDouble4 __attribute__((vector_size(32)));
typedef double CDouble8 __attribute__((vector_size(64)));

template <typename V>
struct CSectionRegisters
{
    V b0, b1, b2, a1, a2, s1, s2;

    // y may be x. Always inlined and taking vectors by reference, so that the AVX and AVX-512 forms
    // compile within their callers' code.
    __attribute__((always_inline)) void Step(const V& x, V& y)
    {
        const V out = b0 * x + s1;
        s1 = b1 * x - a1 * out + s2;
        s2 = b2 * x - a2 * out;
        y = out;
    }
    V Step(V x)
    {
        Step(x, x);
        return x;
    }
};

// A stereo pair as one register of doubles, left in the low lane, and back.
template <typename T>
inline CDouble2 PairOf(T left, T right)
{
    return CDouble2{static_cast<double>(left), static_cast<double>(right)};
}
template <typename T>
inline void FromPair(CDouble2 y, T& left, T& right)
{
    left = static_cast<T>(y[0]);
    right = static_cast<T>(y[1]);
}

// A register form's steps over n stereo samples in turn, in place.
template <typename TRun, typename T>
inline void StepBlock(TRun& run, T* left, T* right, int n)
{
    for (int k = 0; k < n; ++k)
        FromPair(run.Step(PairOf(left[k], right[k])), left[k], right[k]);
}

// The first-order section's step, likewise.
template <typename V>
struct COnePoleRegisters
{
    V b0, b1, a1, s;

    V Step(V x)
    {
        const V y = b0 * x + s;
        s = b1 * x - a1 * y;
        return y;
    }
};

}  // namespace TesselDSP

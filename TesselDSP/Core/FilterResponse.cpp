/*
 * Computes the magnitude and phase of first- or second-order sections on a grid of plot
 * frequencies. The grid converts each frequency to w = 2 pi f / fs once, for example 1 kHz at 48
 * kHz gives about 0.1309 rad, and fills its cosine and sine tables only when first asked. The
 * magnitude multiplies into the caller's array and the phase adds into it, so calls for several
 * sections accumulate a chain. Tables for 2w are requested only when b2 or a2 is nonzero.
 */
#include "FilterResponse.h"
#include "Util.h"

#include <cmath>

namespace TesselDSP
{

CFilterResponseSpec::CFilterResponseSpec(double sampleRate, const double* frequencies, int count)
    : sampleRate(sampleRate), numberOfPoints(count > 0 ? count : 0)
{
    w.resize(static_cast<size_t>(numberOfPoints));
    for (int i = 0; i < numberOfPoints; ++i)
        w[static_cast<size_t>(i)] = frequencies[i] * TWO_PI / sampleRate;
}

const double* CFilterResponseSpec::Cached(std::vector<double>& cache, double (*function)(double), double factor)
{
    // A table's size matches w only after it has been filled, so each table is computed once per
    // grid.
    if (cache.size() != w.size())
    {
        cache.resize(w.size());
        for (size_t i = 0; i < w.size(); ++i)
            cache[i] = function(factor * w[i]);
    }
    return cache.data();
}

const double* CFilterResponseSpec::GetCosW()
{
    return Cached(cosW, [](double x) { return std::cos(x); }, 1.0);
}

const double* CFilterResponseSpec::GetCos2W()
{
    return Cached(cos2W, [](double x) { return std::cos(x); }, 2.0);
}

const double* CFilterResponseSpec::GetSinW()
{
    return Cached(sinW, [](double x) { return std::sin(x); }, 1.0);
}

const double* CFilterResponseSpec::GetSin2W()
{
    return Cached(sin2W, [](double x) { return std::sin(x); }, 2.0);
}

void FilterMagnitudeResponse(const CFilterTransferFunction& tf, CFilterResponseSpec& responseGrid, double* response)
{
    const int n = responseGrid.GetNumberOfPoints();
    if (n == 0)
        return;
    const double b0 = tf.b0, b1 = tf.b1, b2 = tf.b2, a1 = tf.a1, a2 = tf.a2;
    const double* c1 = responseGrid.GetCosW();
    if (b2 != 0.0 || a2 != 0.0)
    {
        const double* c2 = responseGrid.GetCos2W();
        for (int i = 0; i < n; ++i)
        {
            // This is |H|^2 expanded in cos w and cos 2w. The denominator is the same expansion
            // with b0 = 1. fabs keeps sqrt away from a ratio that rounding has made slightly
            // negative.
            const double num = 2.0 * b0 * b2 * c2[i] + (b0 * b0 + b1 * b1 + b2 * b2 + 2.0 * b1 * (b0 + b2) * c1[i]);
            const double den = 2.0 * a2 * c2[i] + (a2 * a2 + (a1 * a1 + 1.0) + 2.0 * (a1 * a2 + a1) * c1[i]);
            response[i] *= std::sqrt(std::fabs(num / den));
        }
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            // For a low-pass with b0 = 1 - p and a1 = -p at w = 0, num = den = (1 - p)^2, so the
            // gain is 1.
            const double num = 2.0 * b0 * b1 * c1[i] + (b0 * b0 + b1 * b1);
            const double den = a1 * a1 + 1.0 + 2.0 * a1 * c1[i];
            response[i] *= std::sqrt(std::fabs(num / den));
        }
    }
}

// One sign convention for both orders: the phase angle of H, by the two-argument arctangent.
void FilterPhaseResponse(const CFilterTransferFunction& tf, CFilterResponseSpec& responseGrid, double* response)
{
    const int n = responseGrid.GetNumberOfPoints();
    if (n == 0)
        return;
    const double* c1 = responseGrid.GetCosW();
    const double* s1 = responseGrid.GetSinW();
    const bool secondOrder = tf.b2 != 0.0 || tf.a2 != 0.0;
    const double* c2 = secondOrder ? responseGrid.GetCos2W() : nullptr;
    const double* s2 = secondOrder ? responseGrid.GetSin2W() : nullptr;
    for (int i = 0; i < n; ++i)
    {
        // Here e^-jkw = cos kw - j sin kw, which gives the real and imaginary parts of each
        // polynomial.
        double numRe = tf.b0 + tf.b1 * c1[i];
        double numIm = -tf.b1 * s1[i];
        double denRe = 1.0 + tf.a1 * c1[i];
        double denIm = -tf.a1 * s1[i];
        if (secondOrder)
        {
            numRe += tf.b2 * c2[i];
            numIm -= tf.b2 * s2[i];
            denRe += tf.a2 * c2[i];
            denIm -= tf.a2 * s2[i];
        }
        // The difference of the two angles is not wrapped, so a value may fall outside (-pi, pi].
        response[i] += std::atan2(numIm, numRe) - std::atan2(denIm, denRe);
    }
}

}  // namespace TesselDSP

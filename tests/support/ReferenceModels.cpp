/*
 * Measures the harmonic amplitudes of a real signal with one forward complex FFT through FFTW's
 * fftw_one interface.
 */
#include "ReferenceModels.h"

#include <fftw.h>

namespace reference {

std::vector<double> HarmonicAmplitudes(const std::vector<double>& x, int fundamentalBin, int count)
{
    const int n = static_cast<int>(x.size());
    std::vector<fftw_complex> in(n), out(n);
    for (int i = 0; i < n; ++i)
    {
        in[i].re = x[i];
        in[i].im = 0.0;
    }
    fftw_plan plan = fftw_create_plan(n, FFTW_FORWARD, FFTW_ESTIMATE);
    fftw_one(plan, in.data(), out.data());
    fftw_destroy_plan(plan);
    std::vector<double> amplitudes;
    for (int h = 1; h <= count; ++h)
        amplitudes.push_back(2.0 * std::hypot(out[h * fundamentalBin].re, out[h * fundamentalBin].im) / n);
    return amplitudes;
}

}  // namespace reference

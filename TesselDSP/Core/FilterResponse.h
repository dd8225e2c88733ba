// Frequency response of filters over a grid of plot frequencies, for the EQ views. A caller fills
// an array with 1.0 and every section multiplies its magnitude in, so a chain is the product.
// User-interface thread only: the caches fill lazily without a lock.
#pragma once

#include <vector>

namespace TesselDSP
{

class CFilterResponseSpec
{
public:
    CFilterResponseSpec(double sampleRate, const double* frequencies, int count);

    CFilterResponseSpec(const CFilterResponseSpec&) = delete;
    CFilterResponseSpec& operator=(const CFilterResponseSpec&) = delete;

    int GetNumberOfPoints() const { return numberOfPoints; }
    double GetSampleRate() const { return sampleRate; }
    const double* GetW() const { return w.data(); }

    // Computed on the first request and kept for the life of the grid.
    const double* GetCosW();
    const double* GetCos2W();
    const double* GetSinW();
    const double* GetSin2W();

private:
    const double* Cached(std::vector<double>& cache, double (*function)(double), double factor);

    double sampleRate;
    std::vector<double> w;  // normalised angular frequencies, 2 pi f / fs
    std::vector<double> cosW;
    std::vector<double> cos2W;
    std::vector<double> sinW;
    std::vector<double> sin2W;
    int numberOfPoints;
};

// H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2); b2 = a2 = 0 is a first-order section.
struct CFilterTransferFunction
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
};

// response[i] *= |H(e^jw[i])|
void FilterMagnitudeResponse(const CFilterTransferFunction& tf, CFilterResponseSpec& responseGrid, double* response);

// response[i] += arg H(e^jw[i]), in radians
void FilterPhaseResponse(const CFilterTransferFunction& tf, CFilterResponseSpec& responseGrid, double* response);

}  // namespace TesselDSP

// Magnitude and phase over a grid, against H(e^jw) evaluated with complex arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "TesselDSP/Core/BiquadFilter.h"
#include "TesselDSP/Core/FilterResponse.h"
#include "tests/support/DspTestSupport.h"

namespace
{

using dsptest::PI;
using namespace TesselDSP;

// Reference value: H = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2) with z^-1 = e^(-jw) and
// w = 2 pi f / rate, so a0 is taken as 1.
std::complex<double> Evaluate(const CFilterTransferFunction& tf, double f, double rate)
{
    const std::complex<double> z1 = std::polar(1.0, -2.0 * PI * f / rate);
    return (tf.b0 + tf.b1 * z1 + tf.b2 * z1 * z1) / (1.0 + tf.a1 * z1 + tf.a2 * z1 * z1);
}

// Includes 0 Hz and 22050 Hz, half of the 44.1 kHz rate used below, so both ends of the unit
// circle are checked.
const std::vector<double> GRID = {0.0, 20.0, 440.0, 1000.0, 5000.0, 12345.0, 22050.0};

TEST(FilterResponse, MagnitudeAndPhaseOfFirstAndSecondOrderSections)
{
    const CFilterTransferFunction sections[] = {
        {0.2, 0.4, 0.2, -0.6, 0.25},        // a low-pass
        {1.1, -1.7, 0.75, -1.7, 0.85},      // a peak
        {0.6, -0.6, 0.0, -0.2, 0.0},        // first order
        {0.0, 0.3, 0.0, 0.5, 0.0},          // first order, delayed
        {0.0, 0.0, 1.0, 0.0, 0.0},          // two samples of delay
    };
    for (const auto& tf : sections)
    {
        CFilterResponseSpec responseGrid(44100.0, GRID.data(), static_cast<int>(GRID.size()));
        // Starting values other than 1 and 0 show that the routines combine with what is already
        // there; for the two-sample delay at 1000 Hz the phase should end at 0.5 - 2 * 2 pi * 1000
        // / 44100, about 0.215.
        std::vector<double> magnitude(GRID.size(), 2.0), phase(GRID.size(), 0.5);
        FilterMagnitudeResponse(tf, responseGrid, magnitude.data());
        FilterPhaseResponse(tf, responseGrid, phase.data());
        for (size_t i = 0; i < GRID.size(); ++i)
        {
            SCOPED_TRACE(testing::Message() << "b0 " << tf.b0 << " at " << GRID[i] << " Hz");
            const std::complex<double> h = Evaluate(tf, GRID[i], 44100.0);
            EXPECT_NEAR(magnitude[i], 2.0 * std::abs(h), 1e-9);  // multiplied in
            // Added in; compared on the unit circle so a wrap by 2 pi does not matter.
            EXPECT_NEAR(std::abs(std::polar(1.0, phase[i] - 0.5) - std::polar(1.0, std::arg(h))), 0.0, 1e-9);
        }
    }
}

TEST(FilterResponse, PassThroughEmptyGridAndCachedTables)
{
    CFilterResponseSpec responseGrid(48000.0, GRID.data(), static_cast<int>(GRID.size()));
    std::vector<double> values = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0};
    const std::vector<double> before = values;
    // A default-constructed transfer function must act as a pass-through with magnitude 1 at every
    // point, so the values stay as they were.
    FilterMagnitudeResponse(CFilterTransferFunction{}, responseGrid, values.data());
    EXPECT_EQ(values, before);
    // Two calls must give the same table.
    EXPECT_EQ(responseGrid.GetSinW(), responseGrid.GetSinW());
    // Index 3 is 1000 Hz: w = 2 pi * 1000 / 48000, about 0.1309, so cos 2w is about 0.966.
    EXPECT_NEAR(responseGrid.GetCos2W()[3], std::cos(2.0 * 2.0 * PI * 1000.0 / 48000.0), 1e-12);

    // An empty grid with null arrays must be accepted with nothing written.
    CFilterResponseSpec empty(48000.0, nullptr, 0);
    FilterMagnitudeResponse(CFilterTransferFunction{0.5, 0.5, 0.0, 0.0, 0.0}, empty, nullptr);
    EXPECT_EQ(empty.GetNumberOfPoints(), 0);
}

TEST(FilterResponse, DesignZeroLowAndHighPassAtDirectCurrent)
{
    dsptest::CScopedMxcsr restore;
    const double dc[] = {0.0};
    CFilterResponseSpec responseGrid(48000.0, dc, 1);
    CBiquadFilter<float, 0> lowPass(48000.f), highPass(48000.f);
    lowPass.Set(kBiquadLowPass, 1000.f, 0.7071f, 0.f);
    highPass.Set(kBiquadHighPass, 1000.f, 0.7071f, 0.f);
    double low = 1.0, high = 1.0;
    lowPass.GetMagnitudeResponse(responseGrid, &low);
    highPass.GetMagnitudeResponse(responseGrid, &high);
    EXPECT_NEAR(low, 1.0, 1e-5);  // float coefficients
    // Exact equality: at DC the designed high-pass must cancel to zero, while the low-pass only
    // needs to be within float rounding of 1.
    EXPECT_EQ(high, 0.0);
}

}  // namespace

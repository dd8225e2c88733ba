// Every second-order section the products design, over the rates from 44.1 to 768 kHz and the
// corners, slopes and gains their parameters allow: the poles it runs with lie inside the unit
// circle and where the analog prototype, mapped by the bilinear transform, puts them.
#include "tests/support/DspTestSupport.h"

#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <vector>

#include "TesselDSP/Core/BiquadFilter.h"
#include "TesselDSP/EQ/VariableSlopeFilter.h"

namespace
{

using namespace TesselDSP;
using dsptest::PI;
using CComplex = std::complex<double>;

const double RATES[] = {44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 352800.0, 384000.0, 705600.0, 768000.0};

// Roots of z² + a1 z + a2.
void Roots(double a1, double a2, CComplex roots[2])
{
    const CComplex d = std::sqrt(CComplex(a1 * a1 - 4.0 * a2));
    roots[0] = (-a1 + d) / 2.0;
    roots[1] = (-a1 - d) / 2.0;
}

// The poles a section runs with, from the coefficients it processes with.
template <int M>
void RunningPoles(const CBiquadFilter<float, M>& section, CComplex poles[2])
{
    const auto run = section.BeginRun();
    Roots(_mm_cvtsd_f64(run.a1), _mm_cvtsd_f64(run.a2), poles);
}

// The poles of an analog denominator c2 s² + c1 s + c0 (corner at s = j), mapped by the bilinear
// transform prewarped to the corner at f0: z = (1 + K s) / (1 - K s), K = tan(pi f0 / fs).
void PrototypePoles(double c2, double c1, double c0, double f0, double rate, CComplex poles[2])
{
    const CComplex d = std::sqrt(CComplex(c1 * c1 - 4.0 * c2 * c0));
    const double K = std::tan(PI * f0 / rate);
    const CComplex s[2] = {(-c1 + d) / (2.0 * c2), (-c1 - d) / (2.0 * c2)};
    for (int i = 0; i < 2; ++i)
        poles[i] = (1.0 + K * s[i]) / (1.0 - K * s[i]);
}

// Inside the unit circle, each running pole within 1 % of its distance from z = 1 (which sets
// the corner) of the prototype's.
void ExpectPoles(const CComplex running[2], const CComplex expected[2])
{
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_LT(std::abs(running[i]), 1.0) << "pole " << running[i];
        const double error = std::min(std::abs(running[i] - expected[0]) / std::abs(1.0 - expected[0]),
                                      std::abs(running[i] - expected[1]) / std::abs(1.0 - expected[1]));
        EXPECT_LT(error, 0.01) << "pole " << running[i] << ", expected " << expected[0] << " or " << expected[1];
    }
}

// Corners from low to high in steps of about a third of an octave.
std::vector<double> Corners(double lowest, double highest)
{
    std::vector<double> corners;
    for (double f = lowest; f < highest; f *= 1.26)
        corners.push_back(f);
    corners.push_back(highest);
    return corners;
}

using FilterStability = dsptest::CDspTest;

// The side-chain filters of the compressors and the gate, and the pulse equaliser's high-pass:
// Butterworth high- and low-passes of 12 to 48 dB per octave from 20 Hz up to 22 kHz, held at
// 0.45 of the rate.
TEST_F(FilterStability, VariableSlopeSections)
{
    for (double rate : RATES)
    {
        for (double corner : Corners(20.0, std::min(22000.0, 0.45 * rate)))
        {
            for (int order : {2, 4, 8})
            {
                for (int type : {0, 1})
                {
                    SCOPED_TRACE(testing::Message() << (type ? "high" : "low") << "-pass of order " << order << " at "
                                                    << corner << " Hz, " << rate << " Hz");
                    CVariableSlopeFilter<float> filter(8, static_cast<float>(rate));
                    filter.Set(type, static_cast<float>(corner), order);
                    for (int i = 0; i < order / 2; ++i)
                    {
                        const CBiquadFilter<float, 0>& section = *filter.GetSection(i);
                        const double q = section.GetShape();
                        CComplex running[2], expected[2];
                        RunningPoles(section, running);
                        PrototypePoles(1.0, 1.0 / q, 1.0, section.GetFrequency(), rate, expected);
                        ExpectPoles(running, expected);
                    }
                }
            }
        }
    }
}

// The pulse equaliser's sections: cookbook low shelves (corners from 60 Hz, slope 0.55, -20 to
// +16.8 dB) and high shelves (1.2 to 8 kHz, down to -14 dB), and a bilinear bell (3 to 16 kHz,
// Q 0.51 to 0.93, up to +19.7 dB).
TEST_F(FilterStability, PulseEqualiserSections)
{
    constexpr float SLOPE = 0.55f;
    for (double rate : RATES)
    {
        for (double gain : {-20.0, -14.0, -6.0, -1.0, 1.0, 6.0, 16.8, 19.7})
        {
            // The cookbook shelf's Q from its slope, and its denominators.
            const double A = std::pow(10.0, gain / 40.0);
            const double q = 1.0 / std::sqrt((A + 1.0 / A) * (1.0 / SLOPE - 1.0) + 2.0);
            for (int type : {kBiquadLowShelf, kBiquadHighShelf})
            {
                const bool low = type == kBiquadLowShelf;
                if ((low && gain > 16.8) || (!low && gain > 0.0))
                    continue;
                for (double corner : low ? Corners(60.0, 16000.0) : Corners(1200.0, 8000.0))
                {
                    SCOPED_TRACE(testing::Message() << (low ? "low" : "high") << " shelf at " << corner << " Hz, "
                                                    << gain << " dB, " << rate << " Hz");
                    CBiquadFilter<float, 1> shelf(static_cast<float>(rate));
                    shelf.Set(type, static_cast<float>(corner), SLOPE, static_cast<float>(gain));
                    CComplex running[2], expected[2];
                    RunningPoles(shelf, running);
                    if (low)
                        PrototypePoles(A, std::sqrt(A) / q, 1.0, corner, rate, expected);
                    else
                        PrototypePoles(1.0, std::sqrt(A) / q, A, corner, rate, expected);
                    ExpectPoles(running, expected);
                }
            }
            if (gain < 0.0)
                continue;
            for (double corner : Corners(3000.0, 16000.0))
            {
                for (float bandwidthQ : {0.5084f, 0.7f, 0.925f})
                {
                    SCOPED_TRACE(testing::Message() << "bell at " << corner << " Hz, Q " << bandwidthQ << ", " << gain
                                                    << " dB, " << rate << " Hz");
                    CBiquadFilter<float, 0> bell(static_cast<float>(rate));
                    bell.Set(kBiquadPeaking, static_cast<float>(corner), bandwidthQ, static_cast<float>(gain));
                    CComplex running[2], expected[2];
                    RunningPoles(bell, running);
                    PrototypePoles(1.0, 1.0 / bandwidthQ, 1.0, corner, rate, expected);
                    ExpectPoles(running, expected);
                }
            }
        }
    }
}

}  // namespace

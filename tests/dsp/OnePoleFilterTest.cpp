// The first-order section: an RC filter's time constant and gains, and its magnitude function.
#include "tests/support/DspTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TesselDSP/Core/OnePoleFilter.h"

namespace
{

using dsptest::CDspTest;
using dsptest::PI;
using namespace TesselDSP;

using OnePole = CDspTest;

const std::vector<double> PROBES = {0.0, 50.0, 300.0, 1000.0, 3000.0, 12000.0, 24000.0};

// Samples until the step response of a low-pass gets within 1/e of 1, or until a high-pass's
// jump at the step decays to 1/e: an RC filter's time constant 1 / (2 pi fc).
int StepTimeConstant(COnePoleFilter<float>& filter, int type)
{
    for (int n = 0; n < 1000000; ++n)
    {
        float l = 1.f, r = 1.f;
        filter.ProcessStereo(l, r);
        if (type == 0 ? l >= 1.0 - std::exp(-1.0) : l <= std::exp(-1.0))
            return type == 0 ? n + 1 : n;
    }
    return -1;
}

TEST_F(OnePole, TimeConstantGainsAndResponse)
{
    for (int type : {0, 1})
    {
        for (float cutoff : {100.f, 1000.f, 5000.f})
        {
            SCOPED_TRACE(testing::Message() << (type == 0 ? "low-pass " : "high-pass ") << cutoff << " Hz");
            COnePoleFilter<float> filter(48000.f);
            filter.Set(type, cutoff);
            filter.Reset();
            if (cutoff <= 1000.f)  // long enough in samples to be read from a step
            {
                EXPECT_NEAR(StepTimeConstant(filter, type), 48000.0 / (2.0 * PI * cutoff), 1.0);
            }

            CFilterResponseSpec responseGrid(48000.0, PROBES.data(), static_cast<int>(PROBES.size()));
            std::vector<double> own(PROBES.size(), 1.0);
            filter.GetMagnitudeResponse(responseGrid, own.data());
            // 1 at DC for the low-pass; 0 at DC and 1 at Nyquist for the high-pass.
            EXPECT_NEAR(own.front(), type == 0 ? 1.0 : 0.0, 1e-6);
            if (type == 1)
            {
                EXPECT_NEAR(own.back(), 1.0, 1e-6);
            }
            for (size_t i = 1; i + 1 < PROBES.size(); ++i)
            {
                filter.Reset();
                const auto measured = dsptest::MeasureSineGain([&](float& l, float& r) { filter.ProcessStereo(l, r); },
                                                               PROBES[i], 48000.0, 0.1);
                EXPECT_NEAR(measured.left, own[i], 2e-5) << PROBES[i] << " Hz";
                EXPECT_NEAR(measured.right, own[i], 2e-5) << PROBES[i] << " Hz";
            }
        }
    }
}

TEST_F(OnePole, UnknownTypeIsRecordedButKeepsTheDesign)
{
    COnePoleFilter<float> filter(48000.f);
    filter.Set(0, 1000.f);
    filter.Set(2, 50.f);
    EXPECT_EQ(filter.GetType(), 2);
    EXPECT_EQ(filter.GetFrequency(), 50.f);
    filter.Reset();
    EXPECT_NEAR(StepTimeConstant(filter, 0), 48000.0 / (2.0 * PI * 1000.0), 1.0);
}

TEST_F(OnePole, SampleRateChangeAndResponseAtAnotherRate)
{
    COnePoleFilter<float> filter(48000.f);
    filter.Set(0, 1000.f);
    filter.SetSampleRate(96000.f);
    EXPECT_NEAR(StepTimeConstant(filter, 0), 96000.0 / (2.0 * PI * 1000.0), 1.0);

    // Drawn on a 48 kHz grid, it is shown as the same low-pass designed at 48 kHz.
    COnePoleFilter<float> at48(48000.f);
    at48.Set(0, 1000.f);
    CFilterResponseSpec responseGrid(48000.0, PROBES.data(), static_cast<int>(PROBES.size()));
    std::vector<double> drawn(PROBES.size(), 1.0), reference(PROBES.size(), 1.0);
    filter.GetMagnitudeResponse(responseGrid, drawn.data());
    at48.GetMagnitudeResponse(responseGrid, reference.data());
    for (size_t i = 0; i < PROBES.size(); ++i)
        EXPECT_DOUBLE_EQ(drawn[i], reference[i]) << PROBES[i];
    EXPECT_EQ(filter.GetSampleRate(), 96000.f);
    filter.Reset();
    EXPECT_NEAR(StepTimeConstant(filter, 0), 96000.0 / (2.0 * PI * 1000.0), 1.0);
}

}  // namespace

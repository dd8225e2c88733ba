// The module base: metering steps, meter ballistics with a driven clock, placeholders.
#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <cmath>

#include "Sources/Processing/ProcessingModule.h"

namespace {

// Meters its input as input, half of it as output, the mean as side chain and |L| as VU.
class CMeteringModule : public CProcessingModule
{
public:
    CMeteringModule() : CProcessingModule(nullptr) {}
    // Counts each call and meters the output at half the input, so output readings differ from
    // input ones: a full-scale sine reads 0.5·√0.5 RMS at the output, and 1.01 in lights the input
    // overload while the output sees only 0.505.
    void ProcessSample(float& left, float& right) override
    {
        ++calls;
        MeterInput(left, right);
        MeterSidechain(left, right);
        PushAnalysis(left, right);
        MeterOutput(left * 0.5f, right * 0.5f);
        MeterVu(fabsf(left));
    }
    int calls = 0;
};

// Captures the thread's MXCSR before the module exists and writes it back on destruction, so a
// floating-point control change made through the module stays inside one test.
class ModuleBaseTest : public ::testing::Test
{
protected:
    ~ModuleBaseTest() override { _mm_setcsr(mxcsr); }

    void Feed(float amplitude, int samples, double frequency = 1000.0)
    {
        for (int i = 0; i < samples; ++i)
        {
            // The phase restarts at zero on every call; at 1000 Hz and the 48 kHz clock one period
            // is 48 samples, so 4 · 48000 samples hold 4000 whole periods.
            float l = amplitude * (float)std::sin(2.0 * M_PI * frequency * (double)i / 48000.0);
            float r = l;
            module.ProcessSample(l, r);
        }
    }

    void FeedOne(float x)
    {
        float l = x, r = x;
        module.ProcessSample(l, r);
    }

    // Declared before the module, so it is initialised, and the register read, before the module's
    // constructor runs.
    const unsigned mxcsr = _mm_getcsr();
    CMeteringModule module;
};

TEST_F(ModuleBaseTest, AFullScaleSineReadsOneAtPeakAndAboutMinus3dBRms)
{
    module.SetSampleRate(48000.f);
    Feed(1.f, 4 * 48000);  // the 300 ms detectors settle
    module.MeterDecay(10.f);
    EXPECT_NEAR(module.GetInMeterL(), 1.f, 1e-3);
    EXPECT_NEAR(module.GetInPeakR(), 1.f, 1e-3);
    EXPECT_NEAR(module.GetInRmsL(), std::sqrt(0.5), 0.01);
    EXPECT_NEAR(module.GetOutRmsR(), 0.5 * std::sqrt(0.5), 0.01);
    EXPECT_EQ(module.GetInOverloadL(), 0.f);

    Feed(1.01f, 480);
    module.MeterDecay(10.f);
    EXPECT_EQ(module.GetInOverloadL(), 1.f);
    EXPECT_EQ(module.GetOutOverloadL(), 0.f);  // the output carries half
}

TEST_F(ModuleBaseTest, PeakHoldsTwoSecondsThenFalls12dBPerSecond)
{
    FeedOne(0.5f);
    module.MeterDecay(100.f);
    EXPECT_EQ(module.GetInPeakL(), 0.5f);
    // Together with the first call these are 22 steps of 100 ms, 2.2 s, and the peak stays put
    // through all of them.
    for (int call = 2; call <= 22; ++call)
    {
        module.MeterDecay(100.f);
        ASSERT_EQ(module.GetInPeakL(), 0.5f) << call;
    }
    // 12 dB per second over a 100 ms step is 1.2 dB, a factor of about 0.871: call 23 reads about
    // 0.436 and call 30 about 0.166.
    const double perCall = std::pow(10.0, -1.2 / 20.0);
    double expected = 0.5;
    for (int call = 23; call <= 30; ++call)
    {
        module.MeterDecay(100.f);
        expected *= perCall;
        EXPECT_NEAR(module.GetInPeakL(), expected, expected * 1e-5) << call;
    }
}

TEST_F(ModuleBaseTest, BallisticsOfLevelVuAndOverload)
{
    FeedOne(1.5f);  // level 1.5, VU 1.5, overload lit
    // A zero-length step takes in the sample without decaying it, so the ten 100 ms steps below
    // start from exactly 1.5 and reach 1.5 / 10 = 0.15.
    module.MeterDecay(0.f);
    for (int i = 0; i < 10; ++i)
        module.MeterDecay(100.f);
    // One second: level falls 20 dB, the side chain 10 dB, VU 5 units, the lamp by 0.15.
    EXPECT_NEAR(module.GetInMeterL(), 0.15, 1e-4);
    EXPECT_NEAR(module.GetSidechainMeter(), 1.5 * std::pow(10.0, -0.5), 1e-4);
    EXPECT_EQ(module.GetVuMeter(), 0.f);  // 1.5 - 5 would be negative; the accumulator (0) holds it
    EXPECT_NEAR(module.GetInOverloadL(), 1.0 - 0.15, 1e-5);
    // Sixty more steps make 7 s in all; the lamp falls 0.15 per second from 1, reaches 0 after 1 /
    // 0.15 ≈ 6.7 s and is at or below 0 here.
    for (int i = 0; i < 60; ++i)
        module.MeterDecay(100.f);
    EXPECT_LE(module.GetInOverloadL(), 0.f);  // out after about 6.7 s
}

TEST_F(ModuleBaseTest, AStalledClockChangesNothing)
{
    FeedOne(0.8f);
    module.MeterDecay(50.f);
    FeedOne(0.4f);  // waits in the accumulator
    // A 1500 ms step is taken as a stalled clock: neither decay nor intake happens, so the meter
    // keeps 0.8.
    module.MeterDecay(1500.f);
    EXPECT_EQ(module.GetInMeterL(), 0.8f);
    module.MeterDecay(100.f);  // decays from 0.8 and still sees 0.4
    // 2 dB is 100 ms at the level's 20 dB per second: 0.8 × 0.794 ≈ 0.635, still above the 0.4
    // that came in.
    EXPECT_NEAR(module.GetInMeterL(), 0.8 * std::pow(10.0, -2.0 / 20.0), 1e-5);
    EXPECT_GT(module.GetInMeterL(), 0.4f);
}

TEST_F(ModuleBaseTest, ResetMetersKeepsSidechainAndVu)
{
    FeedOne(0.6f);
    module.MeterDecay(1.f);
    module.ResetMeters();
    EXPECT_EQ(module.GetInMeterL(), 0.f);
    EXPECT_EQ(module.GetInPeakL(), 0.f);
    EXPECT_EQ(module.GetInRmsL(), 0.f);
    EXPECT_FLOAT_EQ(module.GetSidechainMeter(), 0.6f);
    EXPECT_FLOAT_EQ(module.GetVuMeter(), 0.6f);
}

TEST_F(ModuleBaseTest, ProcessBlockRunsEachSampleOnceAndPlaceholdersStaySilent)
{
    float left[4] = {0.1f, 0.2f, 0.3f, 0.4f}, right[4] = {};
    module.ProcessBlock(left, right, 4);
    EXPECT_EQ(module.calls, 4);
    EXPECT_EQ(module.GetAnalysisRing().GetSample(ANALYSIS_RING_SIZE - 1), 0.2f);  // (0.4 + 0) / 2

    // A placeholder passes both channels through untouched, meters nothing and reports itself
    // disabled.
    CPlaceholderModule placeholder(nullptr);
    placeholder.SetSampleRate(48000.f);
    float l = 0.7f, r = -0.3f;
    placeholder.ProcessSample(l, r);
    placeholder.MeterDecay(10.f);
    EXPECT_EQ(l, 0.7f);
    EXPECT_EQ(r, -0.3f);
    EXPECT_EQ(placeholder.GetVuMeter(), 0.f);
    EXPECT_EQ(placeholder.GetInMeterL(), 0.f);
    EXPECT_FALSE(placeholder.IsEnabled());
}

}  // namespace

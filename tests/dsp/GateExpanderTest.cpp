// The gate-expander's hold state machine, static curves, steady gains and timing, against values
// worked out from its definition (an RMS detector of 5 ms read 3 dB up, a 40 dB-per-attack-time
// opening ramp and a one-pole closing release).
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "Sources/Processing/dsp/GateExpander.h"
#include "tests/support/DspTestSupport.h"

namespace {

using dsptest::CDspTest;

constexpr float RATE = 48000.f;

double Db(double gain)
{
    return 20.0 * std::log10(gain);
}

// Threshold -40 dB, close threshold -46 dB.
void SetUpHysteresis(dsp::CGateExpander& gate, float holdMs)
{
    gate.SetThreshold(-40.f);
    gate.SetHysteresis(6.f);
    gate.SetHold(holdMs);
}

// Runs count samples at a level; answers how many of them found the gate closed.
int CountClosed(dsp::CGateExpander& gate, float level, int count)
{
    int closed = 0;
    for (int i = 0; i < count; ++i)
        closed += gate.IsGating(level) ? 1 : 0;
    return closed;
}

class GateExpanderTest : public CDspTest
{
};

TEST_F(GateExpanderTest, HoldCountsTheSamplesAtOrBelowTheCloseThreshold)
{
    struct Case
    {
        float holdMs;
        int holdSamples;
    };
    const Case cases[] = {{10.f, 480}, {0.f, 0}, {2.5f, 120}, {1000.f, 48000}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "hold " << c.holdMs << " ms");
        dsp::CGateExpander gate(RATE);
        SetUpHysteresis(gate, c.holdMs);
        ASSERT_EQ(gate.GetHoldLength(), c.holdSamples);
        EXPECT_EQ(CountClosed(gate, -30.f, 100), 0);
        // Open for the counts 0 .. hold - 1, closed on the next sample at or below -46 dB.
        EXPECT_EQ(CountClosed(gate, -46.f, c.holdSamples), 0);
        EXPECT_TRUE(gate.IsGating(-46.f));
        // Between the thresholds it stays closed; only the open threshold reopens it.
        EXPECT_EQ(CountClosed(gate, -43.f, 10000), 10000);
        EXPECT_EQ(CountClosed(gate, -40.f, 1), 0);
        EXPECT_EQ(gate.GetHoldCounter(), 0);
    }
}

TEST_F(GateExpanderTest, BetweenTheThresholdsTheStateHoldsAndTheHoldCountRunsOn)
{
    dsp::CGateExpander gate(RATE);
    SetUpHysteresis(gate, 10.f);
    // Falling from above -40 dB to -43 dB keeps the gate open indefinitely.
    EXPECT_EQ(CountClosed(gate, -35.f, 10), 0);
    EXPECT_EQ(CountClosed(gate, -43.f, 200000), 0);

    // Once a level reached -46 dB the count keeps running below the open threshold: 100 samples
    // at -46 dB and 380 at -43 dB complete the 480-sample hold.
    EXPECT_EQ(CountClosed(gate, -46.f, 100), 0);
    EXPECT_EQ(CountClosed(gate, -43.f, 380), 0);
    EXPECT_TRUE(gate.IsGating(-43.f));
    EXPECT_EQ(gate.GetHoldCounter(), 481);
}

TEST_F(GateExpanderTest, CountersStopAtTheirMaximumInsteadOfWrapping)
{
    dsp::CGateExpander gate(RATE);
    SetUpHysteresis(gate, 10.f);
    // Hours of closed gate: the hold count would pass 2^31 - 1 and wrap negative, which
    // reopened the gate.
    gate.SetCounters(INT_MAX - 3, 0);
    EXPECT_EQ(CountClosed(gate, -50.f, 10), 10);
    EXPECT_EQ(gate.GetHoldCounter(), INT_MAX);
    EXPECT_EQ(CountClosed(gate, -43.f, 10), 10);
    EXPECT_EQ(gate.GetHoldCounter(), INT_MAX);

    // The open count, which keeps the gate open between the thresholds, stops there too.
    EXPECT_EQ(CountClosed(gate, -30.f, 1), 0);
    gate.SetCounters(0, INT_MAX - 3);
    EXPECT_EQ(CountClosed(gate, -43.f, 10), 0);
    EXPECT_EQ(gate.GetOpenCounter(), INT_MAX);
}

TEST_F(GateExpanderTest, ALongerHoldSetLaterSeesTheTimeAlreadyElapsed)
{
    dsp::CGateExpander gate(RATE);
    SetUpHysteresis(gate, 1.f);  // 48 samples
    EXPECT_EQ(CountClosed(gate, -50.f, 300), 300 - 48);
    // 300 samples have passed below the close threshold, more than a 5 ms (240-sample) hold.
    gate.SetHold(5.f);
    EXPECT_TRUE(gate.IsGating(-50.f));
    // A 10 ms hold has not elapsed yet: the gate opens until the count reaches 480.
    gate.SetHold(10.f);
    EXPECT_EQ(CountClosed(gate, -50.f, 480 - 301), 0);
    EXPECT_TRUE(gate.IsGating(-50.f));
}

TEST_F(GateExpanderTest, StaticCurves)
{
    struct Case
    {
        bool gate;
        float threshold, range, level;
        double output;
    };
    const Case cases[] = {
        {true, -40, 30, -50, -80},  {false, -40, 30, -50, -55},   {true, -40, 30, -40, -40},
        {false, -40, 30, -40, -40}, {true, -40, 30, -10, -10},    {false, -40, 20, -90, -110},
        {false, -40, 20, -79, -98.5}, {true, -40, 0, -100, -100},   {false, -8, 47.44f, -20, -26},
        {true, -76, 47.44f, -80, -127.44},
    };
    for (const Case& c : cases)
    {
        dsp::CGateExpander gate(RATE);
        gate.SetGate(c.gate);
        gate.SetThreshold(c.threshold);
        gate.SetRange(c.range);
        EXPECT_NEAR(gate.GetTransferFunction(c.level), c.output, 1e-4)
            << (c.gate ? "gate" : "expander") << " threshold " << c.threshold << " range " << c.range << " level "
            << c.level;
    }
}

// Drives the same signal into the main and side inputs of both channels and answers the gain in
// dB over the last 0.1 s of two seconds, as the ratio of output to input RMS.
double SteadyGainDb(dsp::CGateExpander& gate, const std::vector<float>& period)
{
    const int total = static_cast<int>(2 * RATE);
    const int measureFrom = total - static_cast<int>(0.1 * RATE);
    double in = 0.0, out = 0.0;
    for (int n = 0; n < total; ++n)
    {
        const float x = period[static_cast<size_t>(n) % period.size()];
        float left = x, right = x;
        gate.ProcessStereo(left, right);
        EXPECT_EQ(left, right);
        if (n >= measureFrom)
        {
            in += static_cast<double>(x) * x;
            out += static_cast<double>(left) * left;
        }
    }
    return 10.0 * std::log10(out / in);
}

TEST_F(GateExpanderTest, SteadyGainForDcSquareAndSine)
{
    enum EShape
    {
        kDc,
        kSquare,
        kSine
    };
    struct Case
    {
        bool gate;
        EShape shape;
        double amplitudeDb;
    };
    // Threshold -20 dB, hysteresis 2 dB, range 30 dB. The gate passes or cuts by the range, the
    // expander cuts by half the distance below the threshold, at most the range.
    const Case cases[] = {
        {true, kDc, -6},     {true, kDc, -30},     {true, kSquare, -12}, {true, kSquare, -40}, {true, kSine, -10},
        {true, kSine, -30},  {false, kDc, -30},    {false, kDc, -45},    {false, kDc, -90},    {false, kSquare, -35},
        {false, kSine, -34}, {false, kSine, -50},  {false, kSine, -6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.gate ? "gate " : "expander ") << "shape " << c.shape << " at "
                                        << c.amplitudeDb << " dB");
        dsp::CGateExpander gate(RATE);
        gate.SetGate(c.gate);
        gate.SetThreshold(-20.f);
        gate.SetHysteresis(2.f);
        gate.SetRange(30.f);
        gate.SetHold(0.f);
        gate.SetAttack(1.f);
        gate.SetRelease(10.f);

        const double a = std::pow(10.0, c.amplitudeDb / 20.0);
        std::vector<float> period(48);  // 1 kHz; the sine at 6 kHz (8 samples, 6 periods)
        for (size_t i = 0; i < period.size(); ++i)
        {
            if (c.shape == kDc)
                period[i] = static_cast<float>(a);
            else if (c.shape == kSquare)
                period[i] = static_cast<float>(i < 24 ? a : -a);
            else
                period[i] = static_cast<float>(a * std::sin(2.0 * dsptest::PI * 6000.0 * static_cast<double>(i) / RATE));
        }
        // Mean square a^2 (DC, square) or a^2 / 2 (sine), read 3 dB up.
        const double level = c.amplitudeDb + 3.0 - (c.shape == kSine ? 10.0 * std::log10(2.0) : 0.0);
        double expected;
        if (c.gate)
            expected = level >= -20.0 ? 0.0 : -30.0;
        else
            expected = level >= -20.0 ? 0.0 : std::max((level + 20.0) * 0.5, -30.0);
        EXPECT_NEAR(SteadyGainDb(gate, period), expected, c.shape == kSine ? 0.02 : 0.003);
    }
}

TEST_F(GateExpanderTest, TheQuieterSideChainChannelDecides)
{
    dsp::CGateExpander gate(RATE);
    gate.SetThreshold(-20.f);
    gate.SetHysteresis(2.f);
    gate.SetRange(30.f);
    gate.SetAttack(1.f);
    gate.SetRelease(0.f);
    float gain = 0.f;
    for (int n = 0; n < 4800; ++n)
    {
        float left = 1.f, right = 1.f;
        gain = gate.ProcessStereo(left, right, 0.316f, 0.f);  // left side -10 dB, right silent
    }
    EXPECT_EQ(gain, -30.f);
    for (int n = 0; n < 4800; ++n)
    {
        float left = 1.f, right = 1.f;
        gain = gate.ProcessStereo(left, right, 0.316f, 0.1f);  // both above the threshold
    }
    EXPECT_EQ(gain, 0.f);
}

// The detector's level in double: a one-pole mean square with a 5 ms window, 3 dB up.
struct CDetectorModel
{
    double coefficient = std::exp(-1.0 / (5.0 * RATE * 0.001));
    double meanSquare = 0.0;
    double Step(double x)
    {
        meanSquare = (meanSquare - x * x) * coefficient + x * x;
        return meanSquare > 0.0 ? 10.0 * std::log10(meanSquare) + 3.0 : -267.0;
    }
};

TEST_F(GateExpanderTest, OpeningRampAndClosingReleaseSampleBySample)
{
    const double threshold = -20.0, closeThreshold = -22.0, range = 40.0;
    const double attackMs = 1.0, releaseMs = 100.0;
    dsp::CGateExpander gate(RATE);
    gate.SetGate(true);
    gate.SetThreshold(static_cast<float>(threshold));
    gate.SetHysteresis(2.f);
    gate.SetRange(static_cast<float>(range));
    gate.SetHold(0.f);
    gate.SetAttack(static_cast<float>(attackMs));
    gate.SetRelease(static_cast<float>(releaseMs));

    // The main input is DC 1, so the output is the gain itself; the side chain drives it.
    auto run = [&gate](float side) {
        float left = 1.f, right = 1.f;
        gate.ProcessStereo(left, right, side, side);
        return static_cast<double>(left);
    };
    CDetectorModel model;

    // Silence closes at once (hold 0); the release starts from the open state at 0 dB.
    const double release = std::exp(-1.0 / (releaseMs * RATE * 0.001));
    double closing = 0.0;
    for (int n = 0; n < 2000; ++n)
    {
        model.Step(0.0);
        closing = (closing + range) * release - range;
        ASSERT_NEAR(Db(run(0.f)), closing, 0.01) << "sample " << n;
    }
    // Settled closed. A single-precision one-pole stops where a step is below half a unit in the
    // last place of its value: with 100 ms that is 0.009 dB short of the range.
    for (int n = 0; n < 100000; ++n)
        run(0.f);
    const double settled = Db(run(0.f));
    EXPECT_NEAR(settled, -range, 0.01);
    model.Step(0.0);

    // A side chain at 0 dB opens the gate on the first sample its level reaches the threshold;
    // from there the gain rises 40 dB per attack time (0.8333 dB per sample) to 0 dB.
    const double step = 40.0 / (attackMs * RATE * 0.001);
    double opening = -range;
    bool open = false;
    int openedAt = -1;
    for (int n = 0; n < 200; ++n)
    {
        const double level = model.Step(1.0);
        ASSERT_GT(std::fabs(level - threshold), 0.01) << "a level this close to the threshold is ambiguous";
        if (!open && level >= threshold)
        {
            open = true;
            openedAt = n;
        }
        if (open)
            opening = std::min(opening + step, 0.0);
        const double gain = run(1.f);
        ASSERT_NEAR(Db(gain), std::max(opening, settled), 0.002) << "sample " << n;
        if (open && n >= openedAt + 49)
        {
            ASSERT_EQ(gain, 1.0) << "sample " << n;
        }
    }
    EXPECT_EQ(openedAt, 1);

    // Silence again: the level decays 0.018 dB per sample and the gate closes on the first sample
    // at or below the close threshold; the gain then falls with the release.
    closing = 0.0;
    bool closed = false;
    int closedAt = -1;
    for (int n = 0; n < 4000; ++n)
    {
        const double level = model.Step(0.0);
        ASSERT_GT(std::fabs(level - closeThreshold), 0.002) << "a level this close to the threshold is ambiguous";
        if (!closed && level <= closeThreshold)
        {
            closed = true;
            closedAt = n;
        }
        if (closed)
            closing = (closing + range) * release - range;
        const double gain = run(0.f);
        if (!closed)
        {
            ASSERT_EQ(gain, 1.0) << "sample " << n;
        }
        else
        {
            ASSERT_NEAR(Db(gain), closing, 0.01) << "sample " << n;
        }
    }
    EXPECT_GT(closedAt, 1000);
}

TEST_F(GateExpanderTest, ANewRateRescalesTheHoldAndClearsTheState)
{
    dsp::CGateExpander gate(RATE);
    SetUpHysteresis(gate, 10.f);
    gate.SetRange(30.f);
    EXPECT_EQ(CountClosed(gate, -60.f, 1000), 1000 - 480);
    ASSERT_TRUE(gate.IsClosed());

    gate.SetSampleRate(96000.f);
    EXPECT_FALSE(gate.IsClosed());
    EXPECT_EQ(gate.GetHoldCounter(), 0);
    EXPECT_EQ(gate.GetHoldLength(), 480);  // until the next SetHold
    gate.SetHold(10.f);
    EXPECT_EQ(gate.GetHoldLength(), 960);

    // Reset clears the state as well: the gate is open and the output untouched.
    EXPECT_EQ(CountClosed(gate, -60.f, 2000), 2000 - 960);
    gate.Reset();
    EXPECT_FALSE(gate.IsClosed());
    float left = 0.5f, right = -0.25f;
    EXPECT_EQ(gate.ProcessStereo(left, right, 1.f, 1.f), 0.f);
    EXPECT_EQ(left, 0.5f);
    EXPECT_EQ(right, -0.25f);
}

TEST_F(GateExpanderTest, HoldTimesOutsideTheCounterAreHeldInside)
{
    dsp::CGateExpander gate(RATE);
    gate.SetHold(-5.f);
    EXPECT_EQ(gate.GetHoldLength(), 0);
    gate.SetHold(NAN);
    EXPECT_EQ(gate.GetHoldLength(), 0);
    gate.SetHold(1e9f);
    EXPECT_EQ(gate.GetHoldLength(), INT_MAX);
    gate.SetHold(4000.f);
    EXPECT_EQ(gate.GetHoldLength(), 192000);
}

}  // namespace

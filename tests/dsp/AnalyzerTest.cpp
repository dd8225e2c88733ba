// The analyzer's spectrum and band levels for known sines: bin, level and decay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Sources/Processing/analyzer/Analyzer.h"
#include "tests/support/DspTestSupport.h"

namespace
{

using dsptest::PI;

constexpr float RATE = 48000.f;
constexpr int FFT = 4096;

std::vector<float> Sine(double frequency, double amplitude, int count, long start = 0, double phase = 0.0)
{
    std::vector<float> x(static_cast<size_t>(count));
    for (int n = 0; n < count; ++n)
        x[static_cast<size_t>(n)] = static_cast<float>(amplitude * std::sin(2.0 * PI * frequency * static_cast<double>(start + n) / RATE + phase));
    return x;
}

// Magnitude of bin j of a Hann-windowed frame (symmetric window over n - 1), scaled so that a
// full-scale sine reads about 1: a direct DFT in double.
double WindowedBin(const std::vector<float>& frame, int j)
{
    const size_t n = frame.size();
    double re = 0.0, im = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        const double w = 0.5 * (1.0 - std::cos(2.0 * PI * static_cast<double>(i) / static_cast<double>(n - 1)));
        re += frame[i] * w * std::cos(2.0 * PI * static_cast<double>(j * i) / static_cast<double>(n));
        im -= frame[i] * w * std::sin(2.0 * PI * static_cast<double>(j * i) / static_cast<double>(n));
    }
    return std::hypot(re, im) * 4.0 / static_cast<double>(n);
}

void Feed(CAnalyzer& analyzer, std::vector<float> block)
{
    analyzer.Process(block.data(), block.data(), block.data(), block.data(), static_cast<int>(block.size()));
}

class Analyzer : public testing::Test
{
protected:
    Analyzer()
    {
        analyzer.SetFftSize(FFT);
        analyzer.SetBlockSize(FFT);
        analyzer.SetSampleRate(RATE);
    }
    CAnalyzer analyzer;
};

TEST_F(Analyzer, SpectrumPeaksInTheSineBinAtItsAmplitude)
{
    analyzer.mode = CAnalyzer::kModeSpectrum;
    analyzer.decayIndex = 0;  // unsmoothed
    const int bin = 100;
    const double frequency = bin * RATE / FFT;
    ASSERT_EQ(analyzer.GetSpectrumSize(), FFT / 2 - 1);

    // The first frame comes with the fifth block of 4096: the hop starts at 16384.
    for (int call = 1; call <= 4; ++call)
    {
        Feed(analyzer, Sine(frequency, 0.5, FFT, (call - 1L) * FFT));
        EXPECT_EQ(*std::max_element(analyzer.GetSpectrum(), analyzer.GetSpectrum() + FFT / 2 - 1), 0.f) << call;
    }
    const std::vector<float> frame = Sine(frequency, 0.5, FFT, 4L * FFT);
    Feed(analyzer, frame);
    const float* spectrum = analyzer.GetSpectrum();
    // Index j - 1 holds bin j. The Hann window spreads a bin-centred sine over three bins, about
    // half the amplitude in the centre one and a quarter in each neighbour.
    EXPECT_EQ(std::max_element(spectrum, spectrum + FFT / 2 - 1) - spectrum, bin - 1);
    EXPECT_NEAR(spectrum[bin - 1], 0.5, 1e-3);
    for (int j : {bin - 1, bin, bin + 1})
        EXPECT_NEAR(spectrum[j - 1], WindowedBin(frame, j), 1e-5) << "bin " << j;
    EXPECT_LT(spectrum[bin + 5], 1e-5);
    EXPECT_GE(*std::min_element(spectrum, spectrum + FFT / 2 - 1), 1e-12f);  // the floor
    EXPECT_NEAR(analyzer.GetBlockPeak(), 0.5, 1e-3);

    // From now on every block computes a frame: another sine shows at once.
    Feed(analyzer, Sine(2.0 * frequency, 0.1, FFT));
    EXPECT_EQ(std::max_element(spectrum, spectrum + FFT / 2 - 1) - spectrum, 2 * bin - 1);
    EXPECT_NEAR(spectrum[2 * bin - 1], 0.1, 2e-4);
}

TEST_F(Analyzer, SpectrumDecaysByItsSmoothingFactorPerFrame)
{
    analyzer.mode = CAnalyzer::kModeSpectrum;
    analyzer.decayIndex = 3;  // 1 s
    const int bin = 64;
    for (int call = 0; call < 40; ++call)
        Feed(analyzer, Sine(bin * RATE / FFT, 1.0, FFT, static_cast<long>(call) * FFT));
    const float* spectrum = analyzer.GetSpectrum();
    EXPECT_NEAR(spectrum[bin - 1], 1.0, 1e-3);  // settled

    // One frame per block of n samples: a smoothing time of 1 s is exp(-2 pi n / fs) per frame.
    const double perFrame = std::exp(-2.0 * PI * FFT / (RATE * 1.0));
    float previous = spectrum[bin - 1];
    for (int call = 0; call < 5; ++call)
    {
        Feed(analyzer, std::vector<float>(FFT, 0.f));
        EXPECT_NEAR(spectrum[bin - 1] / previous, perFrame, 1e-4) << call;
        previous = spectrum[bin - 1];
    }
}

TEST_F(Analyzer, BandLevelsFollowPositivePeaksAndFall)
{
    analyzer.mode = CAnalyzer::kModeBands;
    analyzer.decayIndex = 0;
    const int block = 4800;
    analyzer.SetBlockSize(block);
    const float* bands = CAnalyzer::GetBandFrequencies();
    ASSERT_EQ(bands[17], 1000.f);

    // The last sample of each block sits on a positive peak of the 1 kHz sine.
    const double phase = PI / 2.0 - 2.0 * PI * 1000.0 * (block - 1) / RATE;
    for (int call = 0; call < 5; ++call)
        Feed(analyzer, Sine(1000.0, 0.5, block, static_cast<long>(call) * block, phase));
    const float* levels = analyzer.GetBandLevels();
    EXPECT_NEAR(levels[17], 0.5, 0.005);
    for (int b = 0; b < CAnalyzer::NUM_BANDS; ++b)
    {
        if (b != 17)
        {
            EXPECT_LT(levels[b], 0.2f * levels[17]) << bands[b] << " Hz";
        }
    }

    // With the band filters cleared, silence lowers a level by 2000 / fs dB per sample.
    const float before = levels[17];
    analyzer.SetSampleRate(RATE);
    analyzer.SetBlockSize(48);
    Feed(analyzer, std::vector<float>(48, 0.f));
    EXPECT_NEAR(dsptest::ToDb(levels[17] / before), -2000.0 / RATE * 48, 0.01);
}

// Bands designed before the host gives a rate, or at or above half the rate, read as silent
// instead of NaN.
TEST_F(Analyzer, BandsWithoutARateOrAboveNyquistStaySilent)
{
    analyzer.mode = CAnalyzer::kModeBands;
    analyzer.decayIndex = 0;
    analyzer.SetSampleRate(0.f);
    Feed(analyzer, Sine(1000.0, 0.5, 1024));
    for (int b = 0; b < CAnalyzer::NUM_BANDS; ++b)
        EXPECT_EQ(analyzer.GetBandLevels()[b], 0.f) << b;

    analyzer.SetSampleRate(32000.f);  // 16 kHz and 20 kHz are at or above Nyquist
    Feed(analyzer, Sine(15000.0 * RATE / 32000.0, 0.5, 4096));  // 15 kHz at 32 kHz
    const float* levels = analyzer.GetBandLevels();
    for (int b = 0; b < CAnalyzer::NUM_BANDS; ++b)
        EXPECT_TRUE(std::isfinite(levels[b])) << b;
    EXPECT_EQ(levels[29], 0.f);
    EXPECT_EQ(levels[30], 0.f);
    EXPECT_GT(levels[28], 0.01f);  // 12.5 kHz still hears the 15 kHz tone
}

TEST_F(Analyzer, ChannelsBlockLimitAndWaveform)
{
    analyzer.SetBlockSize(64);
    std::vector<float> left(128, 0.5f), right(128, -0.1f);
    // Without the first pair the second pair is analysed; the count is held to the block size.
    analyzer.Process(nullptr, nullptr, left.data(), right.data(), 128);
    EXPECT_EQ(analyzer.GetLastBlockLength(), 64);
    EXPECT_NEAR(analyzer.GetBlockPeak(), 0.2f, 1e-6);
    EXPECT_EQ(analyzer.GetLastBlock1()[63], 0.5f);
    EXPECT_EQ(analyzer.GetLastBlock2()[0], -0.1f);
    analyzer.Process(nullptr, nullptr, nullptr, nullptr, 64);
    EXPECT_EQ(analyzer.GetBlockPeak(), 0.f);

    // The shortest waveform history, 8 ms, copied oldest first.
    analyzer.mode = CAnalyzer::kModeWaveform1;
    analyzer.SetWaveformScale(0.f);
    ASSERT_EQ(analyzer.GetWaveformLength(), 384);
    std::vector<float> ramp(64);
    for (int call = 0; call < 7; ++call)
    {
        for (int k = 0; k < 64; ++k)
            ramp[static_cast<size_t>(k)] = static_cast<float>(call * 64 + k);
        analyzer.Process(ramp.data(), ramp.data(), nullptr, nullptr, 64);
    }
    EXPECT_EQ(analyzer.GetWaveform1()[0], 64.f);
    EXPECT_EQ(analyzer.GetWaveform1()[383], 447.f);

    // Setting the rate, even the same one, clears the copied history.
    analyzer.SetSampleRate(RATE);
    EXPECT_EQ(analyzer.GetWaveform1()[0], 0.f);
    EXPECT_EQ(analyzer.GetWaveform1()[383], 0.f);
}

}  // namespace

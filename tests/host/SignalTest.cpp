// WAV files, level measurement and the demo signal of the host tool.
#include "tests/support/TempFolder.h"
#include "tools/vsthost/AudioFiles.h"
#include "tools/vsthost/DemoSignal.h"
#include "tools/vsthost/Levels.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

TEST(AudioFiles, StereoRoundTripIsExactAndMonoIsDuplicated)
{
    CTempFolder folder;
    const std::vector<float> left = {0.0f, 0.25f, -1.0f, 1.5f, 1e-6f};
    const std::vector<float> right = {0.5f, -0.5f, 0.125f, -2.0f, 0.0f};
    const std::string stereo = folder.Path() + "/stereo.wav";
    ASSERT_TRUE(WriteStereoWav(stereo, left, right, 44100));
    std::vector<float> l, r;
    int rate = 0;
    ASSERT_TRUE(ReadStereoFile(stereo, l, r, rate));
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(l, left);  // float WAV keeps values above full scale
    EXPECT_EQ(r, right);

    const std::string mono = folder.Path() + "/mono.wav";
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(mono.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    sf_writef_float(file, right.data(), static_cast<sf_count_t>(right.size()));
    sf_close(file);
    ASSERT_TRUE(ReadStereoFile(mono, l, r, rate));
    EXPECT_EQ(rate, 22050);
    EXPECT_EQ(l, right);
    EXPECT_EQ(r, right);

    std::string error;
    EXPECT_FALSE(ReadStereoFile(folder.Path() + "/missing.wav", l, r, rate, &error));
    EXPECT_NE(error.find("missing.wav"), std::string::npos);
    EXPECT_FALSE(WriteStereoWav(folder.Path() + "/uneven.wav", left, {0.0f}, 44100));
}

TEST(Levels, SineAndSilence)
{
    // A full number of periods of a sine of amplitude 0.5: RMS 0.5/sqrt(2), peak 0.5.
    std::vector<float> sine(4800);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<float>(0.5 * std::sin(6.283185307179586 * 1000.0 * static_cast<double>(i) / 48000.0 + 0.3));
    EXPECT_NEAR(RmsDbfs(sine), 20.0 * std::log10(0.5 / std::sqrt(2.0)), 0.01);
    EXPECT_NEAR(PeakDbfs(sine), 20.0 * std::log10(0.5), 0.01);
    // The pair counts both channels: a silent partner halves the power.
    const std::vector<float> silence(sine.size(), 0.0f);
    EXPECT_NEAR(RmsDbfs(sine, silence), RmsDbfs(sine) - 10.0 * std::log10(2.0), 0.01);
    EXPECT_EQ(PeakDbfs(silence, sine), PeakDbfs(sine));
    EXPECT_TRUE(std::isinf(RmsDbfs(silence)) && RmsDbfs(silence) < 0);
    EXPECT_TRUE(std::isinf(PeakDbfs({})) && PeakDbfs({}) < 0);
    EXPECT_TRUE(std::isnan(PeakDbfs({0.5f, NAN, 0.25f})));
}

TEST(DemoSignal, PeaksAtMinusSixAndRepeatsExactly)
{
    std::vector<float> l1, r1, l2, r2;
    GenerateDemoSignal(48000, 4.0f, l1, r1);
    GenerateDemoSignal(48000, 4.0f, l2, r2);
    ASSERT_EQ(l1.size(), 192000u);
    ASSERT_EQ(r1.size(), 192000u);
    EXPECT_EQ(l1, l2);
    EXPECT_EQ(r1, r2);
    EXPECT_NE(l1, r1);
    EXPECT_NEAR(PeakDbfs(l1, r1), -6.0, 0.01);
    // Music, not a burst: sound in every quarter second, and a crest factor of a mixed track.
    for (size_t start = 0; start + 12000 <= l1.size(); start += 12000)
    {
        const std::vector<float> part(l1.begin() + start, l1.begin() + start + 12000);
        EXPECT_GT(RmsDbfs(part), -40.0) << start;
    }
    const double crest = PeakDbfs(l1, r1) - RmsDbfs(l1, r1);
    EXPECT_GT(crest, 6.0);
    EXPECT_LT(crest, 24.0);
}

}  // namespace

// The block oversampler: its factors and stages, its 2x stages in cascade, the up path on a sine,
// the bounds of both directions; and the mono and stereo sample blocks.
#include "tests/support/DspTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PlexSDK/dsp/2XDownSampler.h"
#include "PlexSDK/dsp/2XUpSampler.h"
#include "PlexSDK/dsp/Oversampler.h"
#include "PlexSDK/utilities/MonoBuffer.h"
#include "PlexSDK/utilities/StereoBuffer.h"

namespace {

using dsptest::CDspTest;
using dsptest::Noise;
using dsptest::PI;

// What stageCount 2x stages in cascade make of a block, one channel.
struct CCascade
{
    explicit CCascade(int stageCount) : up(static_cast<size_t>(stageCount)), down(static_cast<size_t>(stageCount)) {}

    std::vector<float> Up(std::vector<float> x)
    {
        for (C2XUpSampler& stage : up)
        {
            std::vector<float> y(2 * x.size());
            stage.Process(x.data(), y.data(), static_cast<int>(x.size()));
            x = y;
        }
        return x;
    }

    std::vector<float> Down(std::vector<float> x)
    {
        for (C2XDownSampler& stage : down)
        {
            stage.Process(x.data(), static_cast<int>(x.size() / 2));
            x.resize(x.size() / 2);
        }
        return x;
    }

    std::vector<C2XUpSampler> up;
    std::vector<C2XDownSampler> down;
};

using Oversampler = CDspTest;

// Factors fall to a power of two; each block goes through that many 2x stages per channel, up
// and down, into buffers of block size x factor.
TEST_F(Oversampler, FactorsGiveTheirStagesAndBlocksRunThroughThem)
{
    const struct
    {
        int requested;
        int factor;
        int stages;
    } cases[] = {{0, 1, 0}, {-3, 1, 0}, {1, 1, 0}, {3, 2, 1}, {4, 4, 2}, {6, 4, 2}, {8, 8, 3}, {16, 16, 4}};
    constexpr int BLOCK = 64;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.requested);
        COversampler oversampler;
        EXPECT_EQ(oversampler.GetOversampling(), 4);  // as constructed
        oversampler.SetBlockSize(BLOCK);
        oversampler.SetOversampling(c.requested);
        EXPECT_EQ(oversampler.GetOversampling(), c.factor);
        EXPECT_EQ(oversampler.GetStageCount(), c.stages);

        CCascade leftReference(c.stages), rightReference(c.stages);
        for (int block = 0; block < 3; ++block)
        {
            std::vector<float> left = Noise(BLOCK, 10 + block), right = Noise(BLOCK, 20 + block);
            float* upLeft = nullptr;
            float* upRight = nullptr;
            oversampler.Upsample(left.data(), right.data(), &upLeft, &upRight, BLOCK);
            ASSERT_NE(upLeft, nullptr);
            ASSERT_NE(upRight, nullptr);
            const std::vector<float> expectedLeft = leftReference.Up(left);
            const std::vector<float> expectedRight = rightReference.Up(right);
            ASSERT_EQ(expectedLeft.size(), static_cast<size_t>(BLOCK * c.factor));
            EXPECT_EQ(std::vector<float>(upLeft, upLeft + BLOCK * c.factor), expectedLeft);
            EXPECT_EQ(std::vector<float>(upRight, upRight + BLOCK * c.factor), expectedRight);

            oversampler.Downsample(upLeft, upRight, BLOCK);
            EXPECT_EQ(std::vector<float>(upLeft, upLeft + BLOCK), leftReference.Down(expectedLeft));
            EXPECT_EQ(std::vector<float>(upRight, upRight + BLOCK), rightReference.Down(expectedRight));
        }
    }
}

// Factor 1 copies the block out and leaves it alone on the way back.
TEST_F(Oversampler, FactorOneIsACopy)
{
    COversampler oversampler;
    oversampler.SetOversampling(1);
    oversampler.SetBlockSize(32);
    std::vector<float> left = Noise(32, 1), right = Noise(32, 2);
    const std::vector<float> leftIn = left, rightIn = right;
    float* upLeft = nullptr;
    float* upRight = nullptr;
    oversampler.Upsample(left.data(), right.data(), &upLeft, &upRight, 32);
    EXPECT_EQ(std::vector<float>(upLeft, upLeft + 32), leftIn);
    EXPECT_EQ(std::vector<float>(upRight, upRight + 32), rightIn);
    oversampler.Downsample(left.data(), right.data(), 32);
    EXPECT_EQ(left, leftIn);
    EXPECT_EQ(right, rightIn);
}

// The up path's stored half-band design: a sine comes out as the same sine at four times the
// rate, its images some 60 dB down.
TEST_F(Oversampler, UpsampledSineIsClean)
{
    constexpr double RATE = 48000.0;
    constexpr int BLOCK = 480;
    constexpr double F = 1000.0;
    COversampler oversampler;
    oversampler.SetBlockSize(BLOCK);
    std::vector<double> y;
    for (int block = 0; block < 20; ++block)
    {
        std::vector<float> left(BLOCK), right(BLOCK);
        for (int i = 0; i < BLOCK; ++i)
            left[static_cast<size_t>(i)] = right[static_cast<size_t>(i)] =
                static_cast<float>(0.5 * std::sin(2.0 * PI * F * (block * BLOCK + i) / RATE));
        float* upLeft = nullptr;
        float* upRight = nullptr;
        oversampler.Upsample(left.data(), right.data(), &upLeft, &upRight, BLOCK);
        if (block >= 10)  // settled
            y.insert(y.end(), upLeft, upLeft + 4 * BLOCK);
    }
    double s = 0.0, c = 0.0;
    const double step = 2.0 * PI * F / (4.0 * RATE);
    for (size_t n = 0; n < y.size(); ++n)
    {
        s += y[n] * std::sin(step * static_cast<double>(n));
        c += y[n] * std::cos(step * static_cast<double>(n));
    }
    s *= 2.0 / static_cast<double>(y.size());
    c *= 2.0 / static_cast<double>(y.size());
    double residual = 0.0;
    for (size_t n = 0; n < y.size(); ++n)
    {
        const double e = y[n] - (s * std::sin(step * static_cast<double>(n)) + c * std::cos(step * static_cast<double>(n)));
        residual += e * e;
    }
    const double amplitude = std::hypot(s, c);
    EXPECT_NEAR(dsptest::ToDb(amplitude / 0.5), 0.0, 0.001);
    EXPECT_LT(dsptest::ToDb(std::sqrt(2.0 * residual / static_cast<double>(y.size())) / amplitude), -60.0);
}

// A count above the block size is refused both ways, before anything is read or written: the
// down path's arrays hold count x factor samples only up to the block size.
TEST_F(Oversampler, CountsAboveTheBlockSizeAreRefused)
{
    constexpr int BLOCK = 64;
    COversampler oversampler;  // factor 4
    oversampler.SetBlockSize(BLOCK);
    std::vector<float> left = Noise(BLOCK + 1, 1), right = Noise(BLOCK + 1, 2);
    float* upLeft = nullptr;
    float* upRight = nullptr;
    oversampler.Upsample(left.data(), right.data(), &upLeft, &upRight, BLOCK);
    ASSERT_NE(upLeft, nullptr);
    const std::vector<float> upLeftCopy(upLeft, upLeft + 4 * BLOCK);
    const std::vector<float> upRightCopy(upRight, upRight + 4 * BLOCK);

    float* untouched = left.data();
    float* untouchedRight = right.data();
    oversampler.Upsample(left.data(), right.data(), &untouched, &untouchedRight, BLOCK + 1);
    EXPECT_EQ(untouched, left.data());
    EXPECT_EQ(untouchedRight, right.data());
    oversampler.Upsample(left.data(), right.data(), &untouched, &untouchedRight, -1);
    EXPECT_EQ(untouched, left.data());

    for (const int count : {BLOCK + 1, 2 * BLOCK, 4 * BLOCK, -1})
    {
        SCOPED_TRACE(count);
        oversampler.Downsample(upLeft, upRight, count);
        EXPECT_EQ(std::vector<float>(upLeft, upLeft + 4 * BLOCK), upLeftCopy);
        EXPECT_EQ(std::vector<float>(upRight, upRight + 4 * BLOCK), upRightCopy);
    }
    oversampler.Downsample(upLeft, upRight, BLOCK);  // the block size itself is taken
    EXPECT_NE(std::vector<float>(upLeft, upLeft + BLOCK), std::vector<float>(upLeftCopy.begin(), upLeftCopy.begin() + BLOCK));

    // Without a block size nothing runs at all.
    COversampler unset;
    float* out = left.data();
    unset.Upsample(left.data(), right.data(), &out, nullptr, 1);
    EXPECT_EQ(out, left.data());
}

// Asking again for the factor in use keeps the stages as they are, state and all.
TEST_F(Oversampler, SameFactorAgainKeepsState)
{
    constexpr int BLOCK = 32;
    COversampler again, reference;
    again.SetBlockSize(BLOCK);
    reference.SetBlockSize(BLOCK);
    for (int block = 0; block < 4; ++block)
    {
        if (block == 2)
        {
            again.SetOversampling(4);
            again.SetBlockSize(BLOCK);
        }
        std::vector<float> left = Noise(BLOCK, 5 + block), right = Noise(BLOCK, 9 + block);
        float *a = nullptr, *b = nullptr, *ra = nullptr, *rb = nullptr;
        again.Upsample(left.data(), right.data(), &a, &b, BLOCK);
        reference.Upsample(left.data(), right.data(), &ra, &rb, BLOCK);
        ASSERT_EQ(std::vector<float>(a, a + 4 * BLOCK), std::vector<float>(ra, ra + 4 * BLOCK));
        again.Downsample(a, b, BLOCK);
        reference.Downsample(ra, rb, BLOCK);
        ASSERT_EQ(std::vector<float>(b, b + BLOCK), std::vector<float>(rb, rb + BLOCK));
    }
}

TEST(SampleBuffers, StereoChannelsFollowEachOtherAndClearWithinTheCount)
{
    CStereoBuffer stereo;
    EXPECT_EQ(stereo.GetLeftBuffer(), nullptr);
    EXPECT_EQ(stereo.GetRightBuffer(), nullptr);
    stereo.SetSamplesCount(100);
    float* left = stereo.GetLeftBuffer();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(stereo.GetRightBuffer(), left + 100);
    stereo.SetSamplesCount(100);  // same count: same block
    EXPECT_EQ(stereo.GetLeftBuffer(), left);

    auto fill = [&] {
        for (int i = 0; i < 200; ++i)
            left[i] = 1.f + static_cast<float>(i);
    };
    auto zeros = [&](int from, int to) {
        int n = 0;
        for (int i = from; i < to; ++i)
            n += left[i] == 0.f ? 1 : 0;
        return n;
    };
    fill();
    stereo.Clear(0);
    EXPECT_EQ(zeros(0, 200), 200);
    fill();
    stereo.Clear(10);
    EXPECT_EQ(zeros(0, 10), 10);
    EXPECT_EQ(zeros(10, 100), 0);
    EXPECT_EQ(zeros(100, 110), 10);
    EXPECT_EQ(zeros(110, 200), 0);
    fill();
    stereo.Clear(1000);  // held to the count of each channel
    EXPECT_EQ(zeros(0, 200), 200);

    stereo.ReleaseBuffer();
    EXPECT_EQ(stereo.GetLeftBuffer(), nullptr);
    stereo.Clear(0);  // nothing to clear
}

TEST(SampleBuffers, MonoAllocatesForANewCountAndClears)
{
    CMonoBuffer mono;
    EXPECT_EQ(mono.GetBuffer(), nullptr);
    mono.SetSamplesCount(0);
    EXPECT_EQ(mono.GetBuffer(), nullptr);
    mono.SetSamplesCount(48);
    ASSERT_NE(mono.GetBuffer(), nullptr);
    for (int i = 0; i < 48; ++i)
        mono.GetBuffer()[i] = 2.f;
    mono.Clear(47);
    EXPECT_EQ(mono.GetBuffer()[46], 0.f);
    EXPECT_EQ(mono.GetBuffer()[47], 2.f);
    mono.Clear();
    EXPECT_EQ(mono.GetBuffer()[47], 0.f);
    mono.SetSamplesCount(0);  // keeps the block
    EXPECT_NE(mono.GetBuffer(), nullptr);
    mono.SetSamplesCount(-5);  // no size: no block
    EXPECT_EQ(mono.GetBuffer(), nullptr);
    mono.Clear();
    mono.ReleaseBuffer();
    EXPECT_EQ(mono.GetBuffer(), nullptr);
}

}  // namespace

// The ring gives the oldest samples first, across wrap-around and resizing.
#include <gtest/gtest.h>

#include <vector>

#include "Sources/Processing/dsp/CircularBuffer.h"

namespace
{

TEST(CircularBuffer, OldestFirstAcrossWrapAround)
{
    CCircularBuffer ring;
    EXPECT_EQ(ring.GetSize(), 44100);
    ring.SetSize(8);
    for (int i = 1; i <= 10; ++i)
        ring.PushSample(static_cast<float>(i));
    EXPECT_EQ(ring.GetSample(0), 3.f);
    EXPECT_EQ(ring.GetSample(7), 10.f);
    float four[4];
    ring.CopyTo(four, 4);
    EXPECT_EQ(std::vector<float>(four, four + 4), (std::vector<float>{3.f, 4.f, 5.f, 6.f}));

    // Every write position and every count: the copy is the run of oldest samples.
    for (int pushes = 0; pushes < 24; ++pushes)
    {
        CCircularBuffer r;
        r.SetSize(8);
        for (int i = 1; i <= pushes; ++i)
            r.PushSample(static_cast<float>(i));
        for (int count = 0; count <= 8; ++count)
        {
            std::vector<float> copy(static_cast<size_t>(count) + 1, -1.f);
            r.CopyTo(copy.data(), count);
            for (int k = 0; k < count; ++k)
            {
                const int expected = pushes - 8 + 1 + k;  // samples before the first push are 0
                ASSERT_EQ(copy[static_cast<size_t>(k)], expected > 0 ? static_cast<float>(expected) : 0.f)
                    << pushes << " pushes, count " << count << ", k " << k;
                ASSERT_EQ(copy[static_cast<size_t>(k)], r.GetSample(k));
            }
            ASSERT_EQ(copy[static_cast<size_t>(count)], -1.f) << "wrote past the count";
        }
    }
}

// The block push, from every write position and for counts up to more than twice the ring, leaves
// what a push of each mean in turn leaves, write position included.
TEST(CircularBuffer, PushMeansEqualsPushingEachMean)
{
    constexpr int SIZE = 8;
    for (int start = 0; start < SIZE; ++start)
        for (int count = 0; count <= 2 * SIZE + 3; ++count)
        {
            CCircularBuffer block, each;
            block.SetSize(SIZE);
            each.SetSize(SIZE);
            for (int i = 0; i < start; ++i)
            {
                block.PushSample(-1.f - static_cast<float>(i));
                each.PushSample(-1.f - static_cast<float>(i));
            }
            std::vector<float> left(static_cast<size_t>(count)), right(static_cast<size_t>(count));
            for (int k = 0; k < count; ++k)
            {
                left[static_cast<size_t>(k)] = static_cast<float>(k) + 0.3f;
                right[static_cast<size_t>(k)] = 0.1f * static_cast<float>(k);
                each.PushSample((left[static_cast<size_t>(k)] + right[static_cast<size_t>(k)]) * 0.5f);
            }
            block.PushMeans(left.data(), right.data(), count);
            // One more push shows that the write positions agree too.
            block.PushSample(99.f);
            each.PushSample(99.f);
            for (int i = 0; i < SIZE; ++i)
                ASSERT_EQ(block.GetSample(i), each.GetSample(i)) << "start " << start << ", count " << count << ", i " << i;
        }
}

TEST(CircularBuffer, ResizeAndReset)
{
    CCircularBuffer ring;
    ring.SetSize(8);
    for (int i = 1; i <= 6; ++i)
        ring.PushSample(static_cast<float>(i));
    ring.SetSize(8);  // same size: nothing happens
    ring.SetSize(0);
    ring.SetSize(-3);
    EXPECT_EQ(ring.GetSize(), 8);
    EXPECT_EQ(ring.GetSample(7), 6.f);

    // A larger ring starts silent and keeps writing where it was.
    ring.SetSize(12);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(ring.GetSample(k), 0.f);
    ring.PushSample(42.f);
    EXPECT_EQ(ring.GetSample(11), 42.f);

    ring.Reset();
    EXPECT_EQ(ring.GetSize(), 12);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(ring.GetSample(k), 0.f);
}

// Shrinking below the write position must not leave the index past the end.
TEST(CircularBuffer, ShrinkingBelowTheWritePositionStaysInside)
{
    CCircularBuffer ring;
    ring.SetSize(8);
    for (int i = 1; i <= 6; ++i)
        ring.PushSample(static_cast<float>(i));
    ring.SetSize(4);
    std::vector<float> copy(4, -1.f);
    ring.CopyTo(copy.data(), 4);
    EXPECT_EQ(copy, std::vector<float>(4, 0.f));
    for (int i = 1; i <= 6; ++i)
        ring.PushSample(static_cast<float>(10 * i));
    ring.CopyTo(copy.data(), 4);
    EXPECT_EQ(copy, (std::vector<float>{30.f, 40.f, 50.f, 60.f}));
    EXPECT_EQ(ring.GetSample(3), 60.f);

    // A count above the size copies the whole ring and no more.
    std::vector<float> longer(6, -1.f);
    ring.CopyTo(longer.data(), 6);
    EXPECT_EQ(longer, (std::vector<float>{30.f, 40.f, 50.f, 60.f, -1.f, -1.f}));
}

}  // namespace

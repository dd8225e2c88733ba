// What the analysis view tests share: a module with exact, scripted responses, a frame of the
// products' display size with a view on it, rings filled from formulas, and pixel colours.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "Sources/Processing/ProcessingModule.h"
#include "Sources/Processing/dsp/CircularBuffer.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/DspTestSupport.h"

namespace viewtest {

constexpr int WIDTH = 133;  // the products' display
constexpr int HEIGHT = 67;

// A module whose dynamics curve is a given function and whose filters have one given gain at
// every frequency; it records what the views ask.
class CFakeModule : public CProcessingModule
{
public:
    CFakeModule() : CProcessingModule(nullptr) {}
    void ProcessSample(float&, float&) override {}
    void ComputeDynamicResponse(float* input, float* output, int n) override
    {
        inputs.assign(input, input + n);
        for (int i = 0; i < n; ++i)
            output[i] = transfer(input[i]);
    }
    void ComputeFilterResponse(TesselDSP::CFilterResponseSpec& grid, double* magnitudes) override
    {
        gridRate = grid.GetSampleRate();
        gridPoints = grid.GetNumberOfPoints();
        for (int i = 0; i < gridPoints; ++i)
            magnitudes[i] *= gain;
    }

    std::function<float(float)> transfer = [](float level) { return level; };
    double gain = 1.0;
    std::vector<float> inputs;
    double gridRate = 0.0;
    int gridPoints = 0;
};

// A headless frame of the display's size on opaque black, with the view under test attached
// at its origin. Builds DSP objects, so the control register is given back at the end.
class CViewTest : public guitest::CGuiTest
{
protected:
    void SetUp() override
    {
        guitest::CGuiTest::SetUp();
        frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, WIDTH, HEIGHT), nullptr, nullptr);
        frame->setBackgroundColor(VSTGUI::kBlackCColor);
    }
    void TearDown() override
    {
        delete frame;
        guitest::CGuiTest::TearDown();
    }
    template <typename TView>
    TView* Attach(TView* view)
    {
        frame->addView(view);
        return view;
    }
    uint32_t At(int x, int y) { return guitest::Pixel(frame, x, y); }

    dsptest::CScopedMxcsr mxcsr;
    VSTGUI::CFrame* frame = nullptr;
};

// The same with a view of the display's size built on the frame and attached.
template <typename TView>
class CAttachedViewTest : public CViewTest
{
protected:
    void SetUp() override
    {
        CViewTest::SetUp();
        view = Attach(new TView(VSTGUI::CRect(0, 0, WIDTH, HEIGHT), frame));
    }
    TView* view = nullptr;
};

// 0xAARRGGBB of a colour composited once over opaque black.
inline uint32_t OverBlack(const VSTGUI::CColor& c)
{
    auto channel = [&](unsigned v) { return static_cast<uint32_t>(v * c.alpha / 255.0 + 0.5); };
    return 0xFF000000u | channel(c.red) << 16 | channel(c.green) << 8 | channel(c.blue);
}

// Whether two pixels differ by at most `tolerance` in every channel.
inline ::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 2)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = static_cast<int>(actual >> shift & 0xFF), e = static_cast<int>(expected >> shift & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "pixel 0x" << actual << ", expected 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

// Pushes size samples of f(k) into ring (ring's size set first), oldest first.
inline void Fill(CCircularBuffer& ring, int size, const std::function<float(int)>& f)
{
    ring.SetSize(size);
    for (int k = 0; k < size; ++k)
        ring.PushSample(f(k));
}

}  // namespace viewtest

// What the five analysis views share: their type names, copies that draw the same on their
// own, and reading the product modules on the user-interface thread while the audio thread
// processes and moves every parameter (run under ThreadSanitizer by tools/gui-tsan.sh).
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Sources/GUI/View/DynamicsView.h"
#include "Sources/GUI/View/EqView.h"
#include "Sources/GUI/View/GoniometerView.h"
#include "Sources/GUI/View/OctaveBandView.h"
#include "Sources/GUI/View/SpectrumView.h"
#include "Sources/Plugin.h"
#include "Sources/Processing/RackExciter.h"
#include "ViewTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestProduct.h"

using namespace VSTGUI;
using namespace viewtest;

namespace {

// In the same order as the makers below, so that index i names the view that makers[i] builds.
const char* const VIEW_NAMES[] = {"CDynamicsView", "CEqView", "CSpectrumView", "COctaveBandView", "CGoniometerView"};

class AnalysisViews : public CViewTest
{
};

// Every pixel of the frame, row by row, so that two pictures compare as whole vectors.
std::vector<uint32_t> Snapshot(CFrame* frame)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            pixels.push_back(guitest::Pixel(frame, x, y));
    return pixels;
}

}  // namespace

TEST_F(AnalysisViews, AnswerTheirNamesAndCopyWhatTheyShow)
{
    CFakeModule module;
    // A 3:1 slope above -20: an input of -5 gives -20 + 15 / 3 = -15; levels at or below -20 pass
    // unchanged.
    module.transfer = [](float level) { return level > -20.f ? -20.f + (level + 20.f) / 3.f : level; };
    module.gain = 2.5;
    CCircularBuffer ring, left, right;
    Fill(ring, ANALYSIS_RING_SIZE, [](int k) { return 0.5f * std::sin(0.05f * k) + 0.2f * std::sin(1.3f * k); });
    Fill(left, 12000, [](int k) { return 0.7f * std::sin(0.01f * k); });
    Fill(right, 12000, [](int k) { return 0.5f * std::sin(0.013f * k); });

    const CRect area(0, 0, WIDTH, HEIGHT);
    const std::function<CViewContainer*()> makers[] = {
        [&] {
            auto* v = new CDynamicsView(area, frame);
            v->Update(&module, 12.f, 0.2f);
            return v;
        },
        [&] {
            auto* v = new CEqView(area, frame, true, 88200.f);
            v->Update(&module);
            return v;
        },
        [&] {
            auto* v = new CSpectrumView(area, frame);
            for (int i = 0; i < 6; ++i)
                v->Update(ring, 48000.f);
            return v;
        },
        [&] {
            auto* v = new COctaveBandView(area, frame);
            v->Update(ring, 48000.f);
            return v;
        },
        [&] {
            auto* v = new CGoniometerView(area, frame);
            v->Update(left, right);
            return v;
        },
    };
    for (size_t i = 0; i < std::size(makers); ++i)
    {
        CViewContainer* view = makers[i]();
        // Each view answers true to its own name and false to the four others.
        for (size_t j = 0; j < std::size(VIEW_NAMES); ++j)
            EXPECT_EQ(view->isTypeOf(VIEW_NAMES[j]), i == j) << VIEW_NAMES[i] << " as " << VIEW_NAMES[j];
        EXPECT_TRUE(view->isTypeOf("CViewContainer"));
        EXPECT_TRUE(view->isTypeOf("CView"));

        frame->addView(view);
        frame->idle();
        const std::vector<uint32_t> original = Snapshot(frame);

        // The copy outlives the original and draws the same picture from its own arrays.
        CView* copy = view->newCopy();
        // The original is removed and released before the copy draws, so an equal snapshot shows
        // that the copy holds its own data.
        frame->removeView(view, true);
        frame->addView(copy);
        frame->idle();
        EXPECT_EQ(Snapshot(frame), original) << VIEW_NAMES[i];
        EXPECT_TRUE(copy->isTypeOf(VIEW_NAMES[i]));
        frame->removeView(copy, true);
    }
}

// The views read the modules' curves, meters, rings and rate while the audio thread runs the
// product and every parameter but Power moves.
TEST(AnalysisViewsThreads, ReadModulesWhileTheyProcess)
{
    dsptest::CScopedMxcsr mxcsr;
    CScopedSupportRoot root;
    // Which views each product gets: signal adds both the spectrum and the octave bands, and
    // goniometer is set only for the exciter, whose module is cast below.
    const struct
    {
        EProduct product;
        bool dynamics, eq, signal, goniometer;
    } products[] = {
        {kProductComp, true, false, true, false},     {kProductGate, true, false, false, false},
        {kProductBusComp, true, false, false, false}, {kProductPulseEq, false, true, true, false},
        {kProductExciter, false, true, false, true},
    };
    for (const auto& p : products)
    {
        CScopedTestProduct product(p.product);
        CPlugin plugin(nullptr);
        plugin.SetSampleRate(48000.f);
        plugin.Reset();
        CProcessingModule* module = plugin.GetModule(CurrentProduct().moduleId);
        ASSERT_NE(module, nullptr);

        CFrame* frame = new CFrame(CRect(0, 0, WIDTH, HEIGHT), nullptr, nullptr);
        const CRect area(0, 0, WIDTH, HEIGHT);
        auto* dynamics = p.dynamics ? new CDynamicsView(area, frame) : nullptr;
        auto* eq = p.eq ? new CEqView(area, frame, p.product == kProductPulseEq, 88200.f) : nullptr;
        auto* spectrum = p.signal ? new CSpectrumView(area, frame) : nullptr;
        auto* bands = p.signal ? new COctaveBandView(area, frame) : nullptr;
        auto* goniometer = p.goniometer ? new CGoniometerView(area, frame) : nullptr;
        for (CView* v : std::initializer_list<CView*>{dynamics, eq, spectrum, bands, goniometer})
            if (v)
                frame->addView(v);

        // Every parameter except the one named Power gets a new random scaled value every 8
        // blocks.
        std::vector<int> moving;
        char name[64];
        for (int i = 0; i < plugin.GetNumParameters(); ++i)
        {
            plugin.GetParameterName(i, name);
            if (std::strcmp(name, "Power") != 0)
                moving.push_back(i);
        }

        std::atomic<bool> done{false};
        std::thread audio([&] {
            // A linear congruential generator with a fixed seed, so runs repeat; the top 24 bits
            // over 2^24 give a value in [0, 1), and the samples below lie in [-0.5, 0.5).
            uint32_t state = 77;
            auto next = [&] {
                state = state * 1664525u + 1013904223u;
                return static_cast<float>(state >> 8) / 16777216.f;
            };
            float left[16], right[16];
            // 3000 blocks of 16 samples: 48000 samples, one second at the rate set above.
            for (int block = 0; block < 3000; ++block)
            {
                if (block % 8 == 0)
                    for (int index : moving)
                        plugin.SetParameterScaled(index, next());
                for (int k = 0; k < 16; ++k)
                {
                    left[k] = next() - 0.5f;
                    right[k] = next() - 0.5f;
                }
                plugin.PreProcess(16);
                plugin.Process(left, right, 16);
            }
            done = true;
        });
        int refreshes = 0;
        // The refresh loop reads the modules while the audio thread writes them. It keeps going
        // until the audio thread is done, and at least three times even if that thread finishes
        // first.
        while (!done || refreshes < 3)
        {
            module->MeterDecay(20.f);
            if (dynamics)
                dynamics->Update(module, module->GetVuMeter(), module->GetSidechainMeter());
            if (eq)
                eq->Update(module);
            if (spectrum)
                spectrum->Update(module->GetAnalysisRing(), module->GetSampleRate());
            if (bands)
                bands->Update(module->GetAnalysisRing(), module->GetSampleRate());
            if (goniometer)
            {
                // Safe as a cast only because goniometer is flagged for kProductExciter alone.
                const auto* exciter = static_cast<const CRackExciter*>(module);
                goniometer->Update(exciter->GetLeftRing(), exciter->GetRightRing());
            }
            frame->idle();
            ++refreshes;
        }
        audio.join();
        // The views added to the frame are released along with it.
        delete frame;
        EXPECT_GE(refreshes, 3) << GetProductSetting(p.product).name;
    }
}

// The effect frame every product shares: its parameter table with the Power locks, the
// 40 kHz rule and the floating-point control state around processing.
#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <cmath>
#include <set>
#include <thread>

#include "Sources/Processing/ProcessingModule.h"
#include "Sources/Processing/RackCompressor.h"

#include "Sources/Plugin.h"
#include "Sources/Processing/Modules.h"
#include "tests/support/ReferenceModels.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestProduct.h"

namespace {

// Collects every index whose lock flag is set; an ordered set lets whole sets be compared, so an
// extra lock fails as surely as a missing one.
std::set<int> LockedIndexes(CBaseEffect& effect)
{
    std::set<int> locked;
    for (int i = 0; i < effect.GetNumParameters(); ++i)
        if (effect.GetParameterLock(i))
            locked.insert(i);
    return locked;
}

TEST(PluginTest, EveryPowerRowIsLockedAndNothingElse)
{
    CScopedSupportRoot root;
    const std::pair<EProduct, std::set<int>> cases[] = {
        {kProductComp, {0, 14}},   {kProductGate, {0, 16}},  {kProductPulseEq, {0, 14}},
        {kProductBusComp, {0, 11}}, {kProductExciter, {0}},  {kProductPreAmp, {0}},
    };
    for (const auto& [product, locked] : cases)
    {
        // The plugin is built while the product is current, so its parameter table is that
        // product's.
        CScopedTestProduct scoped(product);
        CPlugin plugin(nullptr);
        EXPECT_EQ(LockedIndexes(plugin), locked) << CurrentProduct().name;
        EXPECT_EQ(plugin.GetParameterScaled(POWER_PARAMETER, false, false), 1.f);  // Power on by default
    }
}

TEST(PluginTest, NothingAdvancesBelow40kHz)
{
    CScopedSupportRoot root;
    CScopedTestProduct scoped(kProductComp);
    CPlugin plugin(nullptr);
    // At 32 kHz ten pre-process calls leave this Power reading at 0, and the rate is stored as
    // given rather than refused.
    plugin.SetSampleRate(32000.f);
    for (int i = 0; i < 10; ++i)
        plugin.PreProcess(16);
    EXPECT_EQ(plugin.GetParameterScaled(POWER_PARAMETER, true, false), 0.f);
    EXPECT_EQ(plugin.GetSampleRate(), 32000.f);

    // The first step at 44.1 kHz uses that rate's coefficient: a = 1 - exp(-2 pi / (50 ms in sub-blocks)).
    plugin.SetSampleRate(44100.f);
    plugin.PreProcess(16);
    // One step from 0 toward the target 1 moves by the fraction a, so the reading equals a itself.
    const double a = 1.0 - reference::SmootherRetention(50.0, 44100.0);
    EXPECT_NEAR(plugin.GetParameterScaled(POWER_PARAMETER, true, false), a, 1e-6);

    CPlugin edge(nullptr);
    edge.SetSampleRate(40000.f);  // the rule is strict: 40 kHz itself processes
    edge.PreProcess(16);
    EXPECT_GT(edge.GetParameterScaled(POWER_PARAMETER, true, false), 0.f);
}

TEST(PluginTest, ProcessLeavesTheFloatingPointControlStateAsItFoundIt)
{
    CScopedSupportRoot root;
    CScopedTestProduct scoped(kProductComp);
    CPlugin plugin(nullptr);
    plugin.SetSampleRate(48000.f);
    float left[16] = {}, right[16] = {};
    const unsigned original = _mm_getcsr();
    // The default state 0x1F80 alone, with flush-to-zero (0x8000), with denormals-are-zero (0x40),
    // with both, and with the rounding-control bits set (0x7F80).
    const unsigned states[] = {0x1F80, 0x1F80 | 0x8000, 0x1F80 | 0x40, 0x1F80 | 0x8040, 0x7F80};
    for (unsigned state : states)
    {
        // Each state is tried with Power off and on, so both ways through Process are covered.
        for (float power : {0.f, 1.f})
        {
            plugin.SetParameterScaled(POWER_PARAMETER, power);
            _mm_setcsr(state);
            plugin.Process(left, right, 16);
            const unsigned after = _mm_getcsr();
            // The original state goes back before the check, so the test framework runs under it.
            _mm_setcsr(original);
            EXPECT_EQ(after & ~0x3Fu, state) << std::hex << state;  // sticky status flags aside
        }
    }
}

TEST(PluginTest, ModulesByIdAndTheChainOfEachProduct)
{
    CScopedSupportRoot root;
    CScopedTestProduct scoped(kProductComp);
    CPlugin plugin(nullptr);
    // For this product the compressor slot holds the rack compressor and the other listed ids hold
    // placeholders; the preamp slot and the ids 7 and -1 give null.
    EXPECT_NE(dynamic_cast<CRackCompressor*>(plugin.GetModule(MODULE_COMPRESSOR)), nullptr);
    for (int id : {0, 2, 3, 4, 5})
    {
        ASSERT_NE(plugin.GetModule(id), nullptr);
        EXPECT_NE(dynamic_cast<CPlaceholderModule*>(plugin.GetModule(id)), nullptr) << id;
    }
    EXPECT_EQ(plugin.GetModule(MODULE_PREAMP), nullptr);
    EXPECT_EQ(plugin.GetModule(7), nullptr);
    EXPECT_EQ(plugin.GetModule(-1), nullptr);
}

TEST(PluginTest, BelowFortyKilohertzNoMeterMoves)
{
    CScopedSupportRoot root;
    CScopedTestProduct scoped(kProductComp);
    CPlugin plugin(nullptr);
    plugin.SetSampleRate(32000.f);
    plugin.Reset();
    float left[16], right[16];
    for (int block = 0; block < 100; ++block)
    {
        for (int i = 0; i < 16; ++i)
            left[i] = right[i] = 0.5f * std::sin(0.2f * (block * 16 + i));
        const float first = left[3];
        plugin.PreProcess(16);
        plugin.Process(left, right, 16);
        // Below 40 kHz the audio leaves Process untouched; one sample per block is checked.
        ASSERT_EQ(left[3], first);
    }
    CProcessingModule* module = plugin.GetModule(MODULE_COMPRESSOR);
    module->MeterDecay(10.f);
    // With nothing advanced, the compressor never enables and its meter stays at 0 even after a
    // decay step.
    EXPECT_EQ(module->GetInMeterL(), 0.f);
    EXPECT_FALSE(module->IsEnabled());
}

TEST(PluginTest, DestroyingTheEffectGivesTheThreadItsControlStateBack)
{
    CScopedSupportRoot root;
    for (EProduct product : {kProductComp, kProductGate, kProductPreAmp})
    {
        unsigned before = 0, during = 0, after = 0;
        // A fresh thread keeps the control-state changes away from the test thread; join comes
        // before the three readings are checked.
        std::thread([&] {
            CScopedTestProduct scoped(product);
            _mm_setcsr(0x1F80);  // no flush-to-zero, no denormals-are-zero
            before = _mm_getcsr();
            // Constructing the effect sets flush-to-zero and denormals-are-zero on this thread;
            // deleting it must give back the bits that were set before.
            auto* plugin = new CPlugin(nullptr);
            during = _mm_getcsr();
            delete plugin;
            after = _mm_getcsr();
        }).join();
        EXPECT_EQ(during & 0x8040u, 0x8040u);  // the modules' detectors set both
        EXPECT_EQ(after & ~0x3Fu, before & ~0x3Fu) << product;
    }
}

}  // namespace

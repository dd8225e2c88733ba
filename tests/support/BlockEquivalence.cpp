/*
 * Runs one module of two fresh effects on the same generated stereo signal, applying the same
 * scheduled parameter changes at the same sub-blocks. One effect processes in blocks joined across
 * steady stretches, the other sample by sample. Output samples, every meter and the analysis ring
 * must match exactly. The public entry repeats this for each path ForEachSimdPath offers and
 * returns the total number of sub-blocks joined, so a caller can check that joining happened. The
 * MXCSR is saved and restored around each run.
 */
#include "BlockEquivalence.h"

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <vector>

#include "PlexSDK/BaseEffect.h"
#include "SimdPaths.h"
#include "Sources/Plugin.h"
#include "Sources/Processing/ProcessingModule.h"
#include "TempFolder.h"

namespace {

void ExpectOnePathEqual(int moduleId, const std::vector<CScheduledChange>& changes, int subBlocks, int& joined)
{
    // The inner braces destroy both effects and the root before the MXCSR is put back.
    const unsigned mxcsr = _mm_getcsr();
    {
        CScopedSupportRoot root;
        // Both effects get the same sample rate and a Reset, so they start from equal state.
        CPlugin byBlock(nullptr), bySample(nullptr);
        for (CPlugin* p : {&byBlock, &bySample})
        {
            p->SetSampleRate(48000.f);
            p->Reset();
        }
        CProcessingModule* blockModule = byBlock.GetModule(moduleId);
        CProcessingModule* sampleModule = bySample.GetModule(moduleId);
        ASSERT_NE(blockModule, nullptr);
        const size_t total = static_cast<size_t>(subBlocks) * SUB_BLOCK_SIZE;
        std::vector<float> left(total), right(total);
        double phase = 0.0;
        for (size_t k = 0; k < total; ++k)
        {
            const int sub = static_cast<int>(k / SUB_BLOCK_SIZE);
            phase += 0.031;
            // The level steps every 100 sub-blocks on the left and every 150 on the right. The
            // right channel also carries a 0.05 offset, so the signal has both loud and
            // near-silent stretches.
            left[k] = (float)(0.7 * std::sin(phase) * (sub % 200 < 100 ? 1.0 : 0.003));
            right[k] = (float)(0.6 * std::cos(1.3 * phase) * (sub % 300 < 150 ? 1.0 : 0.01) + 0.05);
        }
        std::vector<float> blockL = left, blockR = right;
        // Returns true when any change is scheduled at this sub-block. Such a sub-block ends a
        // run, so its change is applied before its own PreProcess.
        auto changesAt = [&](int sub) {
            for (const CScheduledChange& change : changes)
                if (change.subBlock == sub)
                    return true;
            return false;
        };
        auto apply = [&](CPlugin& effect, int sub) {
            for (const CScheduledChange& change : changes)
                if (change.subBlock == sub)
                    effect.SetParameterScaled(change.index, change.scaled);
        };
        // The block side joins the sub-blocks that follow a steady one, as the binding does, up to
        // 37 at a time so that runs end at every position of a module's chunks.
        for (int sub = 0; sub < subBlocks;)
        {
            apply(byBlock, sub);
            byBlock.PreProcess(SUB_BLOCK_SIZE);
            int run = 1;
            if (byBlock.IsSteady())
                while (run < 37 && sub + run < subBlocks && !changesAt(sub + run))
                    ++run;
            // A run of 37 sub-blocks adds 36 to joined.
            joined += run - 1;
            // A joined run in two calls whose lengths are no multiple of four, as an odd host block
            // ends in a short sub-block.
            const size_t first = static_cast<size_t>(sub) * SUB_BLOCK_SIZE;
            const int samples = run * SUB_BLOCK_SIZE;
            // For example, a run of 3 is processed as 3 × SUB_BLOCK_SIZE − 5 samples, then 5
            // samples. A single sub-block goes in one call.
            const int split = run > 1 ? samples - 5 : samples;
            blockModule->ProcessBlock(blockL.data() + first, blockR.data() + first, split);
            if (split < samples)
                blockModule->ProcessBlock(blockL.data() + first + split, blockR.data() + first + split, samples - split);
            sub += run;
        }
        for (int sub = 0; sub < subBlocks; ++sub)
        {
            apply(bySample, sub);
            bySample.PreProcess(SUB_BLOCK_SIZE);
            const size_t first = static_cast<size_t>(sub) * SUB_BLOCK_SIZE;
            // The sample side works in place on left and right, which then hold the reference
            // output.
            for (size_t k = first; k < first + SUB_BLOCK_SIZE; ++k)
                sampleModule->ProcessSample(left[k], right[k]);
        }
        for (size_t k = 0; k < total; ++k)
        {
            // ASSERT stops at the first sample that differs, and reports its sub-block and
            // position.
            ASSERT_EQ(blockL[k], left[k]) << "sub-block " << k / SUB_BLOCK_SIZE << " sample " << k % SUB_BLOCK_SIZE;
            ASSERT_EQ(blockR[k], right[k]) << "sub-block " << k / SUB_BLOCK_SIZE << " sample " << k % SUB_BLOCK_SIZE;
        }
        // Both modules decay by the same amount before their meters are read.
        blockModule->MeterDecay(10.f);
        sampleModule->MeterDecay(10.f);
        // Every meter of every channel, so that channels metered side by side cannot trade places.
        using TMeter = float (CProcessingModule::*)();
        const TMeter meters[] = {
            &CProcessingModule::GetInMeterL,      &CProcessingModule::GetInMeterR,
            &CProcessingModule::GetOutMeterL,     &CProcessingModule::GetOutMeterR,
            &CProcessingModule::GetInRmsL,        &CProcessingModule::GetInRmsR,
            &CProcessingModule::GetOutRmsL,       &CProcessingModule::GetOutRmsR,
            &CProcessingModule::GetInPeakL,       &CProcessingModule::GetInPeakR,
            &CProcessingModule::GetOutPeakL,      &CProcessingModule::GetOutPeakR,
            &CProcessingModule::GetInOverloadL,   &CProcessingModule::GetInOverloadR,
            &CProcessingModule::GetOutOverloadL,  &CProcessingModule::GetOutOverloadR,
            &CProcessingModule::GetVuMeter,       &CProcessingModule::GetSidechainMeter,
        };
        for (size_t i = 0; i < sizeof(meters) / sizeof(meters[0]); ++i)
            EXPECT_EQ((blockModule->*meters[i])(), (sampleModule->*meters[i])()) << "meter " << i;
        std::vector<float> ringBlock(ANALYSIS_RING_SIZE), ringSample(ANALYSIS_RING_SIZE);
        blockModule->GetAnalysisRing().CopyTo(ringBlock.data(), ANALYSIS_RING_SIZE);
        sampleModule->GetAnalysisRing().CopyTo(ringSample.data(), ANALYSIS_RING_SIZE);
        EXPECT_EQ(ringBlock, ringSample);
    }
    _mm_setcsr(mxcsr);
}

}  // namespace

int ExpectBlockEqualsSampleBySample(int moduleId, const std::vector<CScheduledChange>& changes, int subBlocks)
{
    int joined = 0;
    // joined keeps growing across the paths, so the result is the sum over all of them.
    ForEachSimdPath([&] { ExpectOnePathEqual(moduleId, changes, subBlocks, joined); });
    return joined;
}

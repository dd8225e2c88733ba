#include "BlockEquivalence.h"

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>

#include "PlexSDK/BaseEffect.h"
#include "SimdPaths.h"
#include "Sources/Plugin.h"
#include "Sources/Processing/ProcessingModule.h"
#include "TempFolder.h"

namespace {

void ExpectOnePathEqual(int moduleId, const std::vector<CScheduledChange>& changes, int subBlocks)
{
    const unsigned mxcsr = _mm_getcsr();
    {
        CScopedSupportRoot root;
        CPlugin byBlock(nullptr), bySample(nullptr);
        for (CPlugin* p : {&byBlock, &bySample})
        {
            p->SetSampleRate(48000.f);
            p->Reset();
        }
        CProcessingModule* blockModule = byBlock.GetModule(moduleId);
        CProcessingModule* sampleModule = bySample.GetModule(moduleId);
        ASSERT_NE(blockModule, nullptr);
        double phase = 0.0;
        size_t next = 0;
        for (int sub = 0; sub < subBlocks; ++sub)
        {
            for (; next < changes.size() && changes[next].subBlock == sub; ++next)
            {
                byBlock.SetParameterScaled(changes[next].index, changes[next].scaled);
                bySample.SetParameterScaled(changes[next].index, changes[next].scaled);
            }
            float l[SUB_BLOCK_SIZE], r[SUB_BLOCK_SIZE], l2[SUB_BLOCK_SIZE], r2[SUB_BLOCK_SIZE];
            for (int k = 0; k < SUB_BLOCK_SIZE; ++k)
            {
                phase += 0.031;
                l[k] = l2[k] = (float)(0.7 * std::sin(phase) * (sub % 200 < 100 ? 1.0 : 0.003));
                r[k] = r2[k] = (float)(0.6 * std::cos(1.3 * phase) * (sub % 300 < 150 ? 1.0 : 0.01) + 0.05);
            }
            byBlock.PreProcess(SUB_BLOCK_SIZE);
            bySample.PreProcess(SUB_BLOCK_SIZE);
            blockModule->ProcessBlock(l, r, SUB_BLOCK_SIZE);
            for (int k = 0; k < SUB_BLOCK_SIZE; ++k)
                sampleModule->ProcessSample(l2[k], r2[k]);
            for (int k = 0; k < SUB_BLOCK_SIZE; ++k)
            {
                ASSERT_EQ(l[k], l2[k]) << "sub-block " << sub << " sample " << k;
                ASSERT_EQ(r[k], r2[k]) << "sub-block " << sub << " sample " << k;
            }
        }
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

void ExpectBlockEqualsSampleBySample(int moduleId, const std::vector<CScheduledChange>& changes, int subBlocks)
{
    ForEachSimdPath([&] { ExpectOnePathEqual(moduleId, changes, subBlocks); });
}

#pragma once

#include <vector>

// A parameter change (scaled value) made before a given sub-block.
struct CScheduledChange
{
    int subBlock;
    int index;
    float scaled;
};

// Runs two effects of the current product side by side, one through its module's ProcessBlock
// and one through ProcessSample on each sample, applying the changes; every output sample, the
// meters and the analysis ring must be identical. The block side joins the sub-blocks that follow
// a steady one into one ProcessBlock, as the binding does. The input alternates loud and quiet
// bursts. Runs over both SIMD paths (SimdPaths.h); answers how many sub-blocks joined a run.
int ExpectBlockEqualsSampleBySample(int moduleId, const std::vector<CScheduledChange>& changes, int subBlocks = 3000);

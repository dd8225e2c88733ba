// Runs a check over both SIMD paths of the section chains and the pulse equaliser: first with the
// forms the processor chooses (AVX where it has it), then with the AVX forms turned off, which
// runs the SSE2 forms a processor without AVX executes.
#pragma once

#include <gtest/gtest.h>

#include "TesselDSP/Core/WideSection.h"

template <typename TCheck>
void ForEachSimdPath(TCheck&& check)
{
    {
        SCOPED_TRACE("the processor's own forms");
        check();
    }
    struct CAvxOff
    {
        CAvxOff() { TesselDSP::AllowAvx(false); }
        ~CAvxOff() { TesselDSP::AllowAvx(true); }
    } off;
    SCOPED_TRACE("the SSE2 forms");
    check();
}

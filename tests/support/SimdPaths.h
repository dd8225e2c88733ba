// Runs a check over every SIMD path of the section chains and the pulse equaliser: first with the
// forms the processor chooses (AVX-512 or AVX where it has them), then with the AVX-512 forms
// turned off, which runs the AVX forms, then with AVX off too, which runs the SSE2 forms a
// processor without AVX executes.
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
    struct CAllowed
    {
        void (*allow)(bool);
        explicit CAllowed(void (*a)(bool)) : allow(a) { allow(false); }
        ~CAllowed() { allow(true); }
    };
    const CAllowed avx512Off(TesselDSP::AllowAvx512);
    {
        SCOPED_TRACE("the AVX forms");
        check();
    }
    const CAllowed avxOff(TesselDSP::AllowAvx);
    SCOPED_TRACE("the SSE2 forms");
    check();
}

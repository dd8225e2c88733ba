// Every filter, follower and detector switches denormals off for its lifetime and gives the
// control register back as it found it.
#include "tests/support/DspTestSupport.h"

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <functional>
#include <memory>

#include "TesselDSP/Core/BiquadFilter.h"
#include "TesselDSP/Core/EnvelopeFollower.h"
#include "TesselDSP/Core/OnePoleFilter.h"
#include "TesselDSP/Core/RmsDetector.h"
#include "TesselDSP/EQ/VariableSlopeFilter.h"

namespace
{

using namespace TesselDSP;

// Bits of the SSE control register MXCSR as these tests read them: the guard must set FTZ, DAZ and
// the underflow and denormal masks, and must leave the other masks and the rounding field as it
// found them.
constexpr unsigned FTZ = 0x8000;
constexpr unsigned DAZ = 0x40;
constexpr unsigned MASKS = 0x1F80;
constexpr unsigned UNDERFLOW_DENORMAL = 0x900;
constexpr unsigned STATUS = 0x3F;

// One entry per object type that carries a guard; make returns a shared_ptr<void> so every type
// fits one table, and resetting it still runs the concrete type's destructor, which is where the
// guard must restore the register.
struct CObjectKind
{
    const char* name;
    std::function<std::shared_ptr<void>()> make;
};

const CObjectKind OBJECTS[] = {
    {"biquad", [] { return std::make_shared<CBiquadFilter<float, 1>>(48000.f); }},
    {"double biquad", [] { return std::make_shared<CBiquadFilter<double, 0>>(48000.0); }},
    {"one-pole", [] { return std::make_shared<COnePoleFilter<float>>(48000.f); }},
    {"follower", [] { return std::make_shared<CEnvelopeFollower<float, false>>(48000.f); }},
    {"linear follower", [] { return std::make_shared<CEnvelopeFollower<float, true>>(48000.f); }},
    {"RMS detector", [] { return std::make_shared<CRmsDetector<float>>(48000.f); }},
    // Nine guards in one object: they must unwind in reverse order.
    {"variable slope", [] { return std::make_shared<CVariableSlopeFilter<float>>(8, 48000.f); }},
};

struct CRegisterCase
{
    const char* name;
    unsigned initial;
};

const CRegisterCase REGISTERS[] = {
    {"default", 0x1F80},
    {"flush-to-zero and denormals-are-zero already set", 0x1F80 | FTZ | DAZ},
    {"underflow and denormal exceptions unmasked", 0x1F80 & ~UNDERFLOW_DENORMAL},
    {"round toward zero, overflow unmasked", (0x1F80 & ~0x400u) | 0x6000},
};

// 1e-38 times 1e-3 is about 1e-41, below the smallest normal float (about 1.18e-38), so the
// product is a denormal unless flush-to-zero turns it into 0; volatile keeps the compiler from
// folding the product at build time.
bool FlushesToZero()
{
    volatile float tiny = 1e-38f;
    volatile float scale = 1e-3f;
    return tiny * scale == 0.f;
}

// 1e-40 is already a denormal input, so only denormals-are-zero makes the product with 1 come out
// as 0.
bool ReadsDenormalsAsZero()
{
    volatile float denormal = 1e-40f;
    volatile float one = 1.f;
    return denormal * one == 0.f;
}

TEST(DenormalGuard, SetsAndRestoresTheControlRegister)
{
    for (const CRegisterCase& reg : REGISTERS)
    {
        for (const CObjectKind& object : OBJECTS)
        {
            SCOPED_TRACE(testing::Message() << object.name << ", " << reg.name);
            // Saves the register on entry and puts it back at scope end, even when an expectation
            // fails.
            dsptest::CScopedMxcsr restore;
            _mm_setcsr(reg.initial);
            auto instance = object.make();
            const unsigned during = _mm_getcsr();
            instance.reset();
            const unsigned after = _mm_getcsr();
            // The register is set back before any expectation runs, so gtest's own code never runs
            // with the case's rounding mode or unmasked exceptions.
            _mm_setcsr(restore.Saved());

            EXPECT_EQ(during & FTZ, FTZ);
            EXPECT_EQ(during & DAZ, DAZ);
            EXPECT_EQ(during & UNDERFLOW_DENORMAL, UNDERFLOW_DENORMAL);
            // Only the two masks the guard needs may change; in the round-toward-zero case, for
            // example, the overflow mask must stay cleared.
            EXPECT_EQ(during & MASKS & ~UNDERFLOW_DENORMAL, reg.initial & MASKS & ~UNDERFLOW_DENORMAL);
            EXPECT_EQ(during & 0x6000, reg.initial & 0x6000);  // rounding untouched
            // The sticky status flags in the low six bits may be raised by the object's
            // arithmetic, so only the rest must match; every initial value has them clear.
            EXPECT_EQ(after & ~STATUS, reg.initial);
        }
    }
}

TEST(DenormalGuard, DenormalsAreFlushedOnlyWhileAnObjectLives)
{
    dsptest::CScopedMxcsr restore;
    _mm_setcsr(0x1F80);
    EXPECT_FALSE(FlushesToZero());
    EXPECT_FALSE(ReadsDenormalsAsZero());
    {
        CRmsDetector<float> detector(48000.f);
        EXPECT_TRUE(FlushesToZero());
        EXPECT_TRUE(ReadsDenormalsAsZero());
        {
            CBiquadFilter<float, 0> inner(48000.f);
            EXPECT_TRUE(FlushesToZero());
        }
        // The inner object found the flags set and leaves them set.
        EXPECT_TRUE(FlushesToZero());
        EXPECT_TRUE(ReadsDenormalsAsZero());
    }
    // With the outer detector gone the plain 0x1F80 state is back, so both effects disappear.
    EXPECT_FALSE(FlushesToZero());
    EXPECT_FALSE(ReadsDenormalsAsZero());
}

// A temporary filter built to draw a response on another thread's grid gives the register back.
TEST(DenormalGuard, ResponseAtAnotherRateRestoresTheRegister)
{
    dsptest::CScopedMxcsr restore;
    CBiquadFilter<float, 1> filter(96000.f);
    filter.Set(kBiquadPeaking, 1000.f, 1.f, 6.f);
    COnePoleFilter<float> onePole(96000.f);
    onePole.Set(0, 1000.f);
    const double grid[] = {1000.0};
    CFilterResponseSpec responseGrid(48000.0, grid, 1);
    double response = 1.0;
    // Set after both filters were built, so the response calls must hand back this state, with
    // underflow and denormal exceptions unmasked and no flush flags, not the one found at
    // construction.
    _mm_setcsr(0x1F80 & ~UNDERFLOW_DENORMAL);
    filter.GetMagnitudeResponse(responseGrid, &response);
    onePole.GetMagnitudeResponse(responseGrid, &response);
    const unsigned after = _mm_getcsr();
    _mm_setcsr(restore.Saved());
    EXPECT_EQ(after & ~STATUS, 0x1F80 & ~UNDERFLOW_DENORMAL);
}

}  // namespace

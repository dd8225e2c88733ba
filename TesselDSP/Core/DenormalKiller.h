// Flush-to-zero, denormals-are-zero and masked underflow/denormal exceptions for as long as the
// owning DSP object lives: denormal states in decaying filters cost a hundred times a normal
// operation. Acts on the control register of the constructing (and destroying) thread; objects
// must therefore be destroyed in reverse order of construction on that thread.
#pragma once

#include <xmmintrin.h>

#include <cstdint>

namespace TesselDSP
{

class CDenormalKiller
{
public:
    static constexpr uint32_t EXCEPTION_MASKS = 0x1F80;
    static constexpr uint32_t FLUSH_TO_ZERO = 0x8000;
    static constexpr uint32_t DENORMALS_ARE_ZERO = 0x40;
    static constexpr uint32_t UNDERFLOW_AND_DENORMAL_MASKS = 0x900;

    // One write of the control register each way (a write costs far more than the arithmetic):
    // masks kept plus underflow and denormal-operand masked, flush-to-zero and
    // denormals-are-zero on; on destruction the masks and whichever of the two bits were clear.
    CDenormalKiller()
    {
        const uint32_t csr = _mm_getcsr();
        savedFlushToZero = csr & FLUSH_TO_ZERO;
        savedDenormalsAreZero = csr & DENORMALS_ARE_ZERO;
        savedMasks = csr & EXCEPTION_MASKS;
        const uint32_t wanted = csr | UNDERFLOW_AND_DENORMAL_MASKS | FLUSH_TO_ZERO | DENORMALS_ARE_ZERO;
        if (wanted != csr)
            _mm_setcsr(wanted);
    }
    ~CDenormalKiller()
    {
        const uint32_t csr = _mm_getcsr();
        uint32_t restored = (csr & ~EXCEPTION_MASKS) | savedMasks;
        if (savedFlushToZero == 0)
            restored &= ~FLUSH_TO_ZERO;
        if (savedDenormalsAreZero == 0)
            restored &= ~DENORMALS_ARE_ZERO;
        if (restored != csr)
            _mm_setcsr(restored);
    }
    // A copy would restore the register a second time, out of order.
    CDenormalKiller(const CDenormalKiller&) = delete;
    CDenormalKiller& operator=(const CDenormalKiller&) = delete;

private:
    uint32_t savedFlushToZero;
    uint32_t savedDenormalsAreZero;
    uint32_t savedMasks;
};

}  // namespace TesselDSP

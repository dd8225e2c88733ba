/*
 * Designs one set of polyphase half-band coefficients and loads it into both the downsampler and
 * the upsampler, so both directions share one response; Reset clears only their filter memories.
 */
#include "Resampler2x.h"

#include <cassert>

#include "Sources/Processing/dsp/hiir/PolyphaseIir2Designer.h"

namespace dsp {

namespace {

constexpr double STOP_BAND_DB = 80.0;
constexpr double TRANSITION = 0.05;

}  // namespace

CResampler2x::CResampler2x()
{
    Reset();
    // 80 dB over a 0.05 transition takes exactly NBR_COEFS sections.
    assert(hiir::PolyphaseIir2Designer::compute_nbr_coefs_from_proto(STOP_BAND_DB, TRANSITION) == NBR_COEFS);
    // Sized by NBR_COEFS, which the assert above ties to the design targets.
    double coefs[NBR_COEFS];
    hiir::PolyphaseIir2Designer::compute_coefs(coefs, STOP_BAND_DB, TRANSITION);
    downsampler.set_coefs(coefs);
    upsampler.set_coefs(coefs);
}

void CResampler2x::Reset()
{
    downsampler.clear_buffers();
    upsampler.clear_buffers();
}

}  // namespace dsp

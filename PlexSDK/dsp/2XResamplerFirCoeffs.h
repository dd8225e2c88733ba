// Coefficients of the oversampler's 2x stages, seven first-order allpass sections each.
#pragma once

constexpr int RESAMPLER_AA_FILTER_ORDER = 7;

// A half-band design: flat to 0.22 and about 60 dB down from 0.27 of the higher rate.
extern const float UPSAMPLER_AA_FILTER_COEFF[RESAMPLER_AA_FILTER_ORDER];
// The evenly spaced values k / 8, not a second design: about 18 dB down at 0.27 and 30 dB from
// 0.3 of the higher rate. Kept as they are, for the sound of what was built on them.
extern const float DOWNSAMPLER_AA_FILTER_COEFF[RESAMPLER_AA_FILTER_ORDER];

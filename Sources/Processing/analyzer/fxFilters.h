// Small single-precision biquad (direct form I) for the analyzer's third-octave bands.
#pragma once

class fxFilters
{
public:
    // Designs in double and stores the coefficients normalised by a0; the state is kept.
    // Types: 0 low-pass, 1 high-pass, 2 band-pass (peak gain Q), 3 band-pass (0 dB peak),
    // 4 notch, 5 all-pass, 6 peaking, 7 low shelf, 8 high shelf; any other type gives silence.
    // A rate of 0 or less, or a frequency outside (0, rate / 2), gives silence as well: the
    // design would divide by zero there.
    void calc_filter_coeffs(int type, double frequency, double sampleRate, double q, double gainDb, bool qIsBandwidth);

    // Outputs that fall to zero or a denormal are stored and returned as 0.
    float Process(float x);

    void Reset() { y1 = y2 = x1 = x2 = 0.f; }

private:
    float b0 = 0.f;
    float b1 = 0.f;
    float b2 = 0.f;
    float a1 = 0.f;
    float a2 = 0.f;
    float y1 = 0.f;
    float y2 = 0.f;
    float x1 = 0.f;
    float x2 = 0.f;
};

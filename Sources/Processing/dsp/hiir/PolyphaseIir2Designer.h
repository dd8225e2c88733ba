// Coefficients of a two-path polyphase IIR half-band filter, from the elliptic design of
// Valenzuela and Constantinides: H(z) = (A0(z^2) + z^-1 A1(z^2)) / 2, where A0 holds the
// first-order allpass sections (a + z^-2) / (1 + a z^-2) with coefficients 0, 2, 4... of the
// array and A1 those with 1, 3, 5... The coefficients come out in increasing order.
#pragma once

namespace hiir {

class PolyphaseIir2Designer
{
public:
    // Number of coefficients needed for a stop band attenuation in dB (> 0) and a transition
    // band width relative to the sample rate (0 < transition < 0.5): the pass band ends at
    // (0.5 - transition) / 2 and the stop band starts at (0.5 + transition) / 2.
    static int compute_nbr_coefs_from_proto(double attenuation, double transition);

    // Fills coef_arr with compute_nbr_coefs_from_proto(attenuation, transition) coefficients
    // and returns their number.
    static int compute_coefs(double coef_arr[], double attenuation, double transition);

private:
    static void compute_transition_param(double& k, double& q, double transition);
    static int compute_order(double attenuation, double q);
    static double compute_coef(int index, double k, double q, int order);
};

}  // namespace hiir

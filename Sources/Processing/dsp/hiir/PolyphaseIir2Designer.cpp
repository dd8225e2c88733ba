#include "PolyphaseIir2Designer.h"

#include <cassert>
#include <cmath>

namespace hiir {

namespace {

constexpr double PI = 3.14159265358979323846;
// The theta series below converge like q^(j^2), q < 0.3 for any transition band above 0.0005,
// so a handful of terms reach double precision; the bound only guards against a degenerate q.
constexpr int MAX_SERIES_TERMS = 64;
constexpr double NEGLIGIBLE = 1e-30;

}  // namespace

int PolyphaseIir2Designer::compute_nbr_coefs_from_proto(double attenuation, double transition)
{
    assert(attenuation > 0.0);
    assert(transition > 0.0 && transition < 0.5);
    double k;
    double q;
    compute_transition_param(k, q, transition);
    return (compute_order(attenuation, q) - 1) / 2;
}

int PolyphaseIir2Designer::compute_coefs(double coef_arr[], double attenuation, double transition)
{
    assert(coef_arr != nullptr);
    assert(attenuation > 0.0);
    assert(transition > 0.0 && transition < 0.5);
    double k;
    double q;
    compute_transition_param(k, q, transition);
    const int order = compute_order(attenuation, q);
    const int nbr_coefs = (order - 1) / 2;
    for (int index = 0; index < nbr_coefs; ++index)
        coef_arr[index] = compute_coef(index + 1, k, q, order);
    return nbr_coefs;
}

// k is the selectivity of the analogue prototype: the pass band edge wp and the stop band edge
// pi - wp map through the bilinear transform to tan(wp / 2) and its reciprocal, so
// k = tan^2(wp / 2). q is the nome of the complementary modulus, from the first terms of its
// series.
void PolyphaseIir2Designer::compute_transition_param(double& k, double& q, double transition)
{
    k = std::tan((1.0 - 2.0 * transition) * PI / 4.0);
    k *= k;
    const double kksqrt = std::pow(1.0 - k * k, 0.25);
    const double e = 0.5 * (1.0 - kksqrt) / (1.0 + kksqrt);
    const double e2 = e * e;
    const double e4 = e2 * e2;
    q = e * (1.0 + e4 * (2.0 + e4 * (15.0 + 150.0 * e4)));
}

// The half-band filter is power complementary, so its stop band discrimination is
// k1 = d^2 / (1 - d^2) with d the stop band amplitude; the degree equation of the elliptic
// filter gives k1 ~ 4 q^(order / 2), hence the smallest odd order with 16 q^order <= k1^2.
int PolyphaseIir2Designer::compute_order(double attenuation, double q)
{
    const double stop_power = std::pow(10.0, -attenuation / 10.0);
    const double k1 = stop_power / (1.0 - stop_power);
    int order = static_cast<int>(std::ceil(std::log(k1 * k1 / 16.0) / std::log(q)));
    if (order % 2 == 0)
        ++order;
    if (order < 3)
        order = 3;
    return order;
}

// The index-th pole pair of the elliptic prototype from the theta-function series of the
// Jacobi elliptic sine, mapped to the coefficient of one allpass section.
double PolyphaseIir2Designer::compute_coef(int index, double k, double q, int order)
{
    double num = 0.0;
    double q_pow = 1.0;  // q^(j (j + 1))
    for (int j = 0; j < MAX_SERIES_TERMS; ++j)
    {
        const double term = q_pow * std::sin((2 * j + 1) * index * PI / order);
        num += (j % 2 == 0) ? term : -term;
        q_pow *= std::pow(q, 2 * (j + 1));
        if (q_pow < NEGLIGIBLE)
            break;
    }
    double den = 0.0;
    q_pow = q;  // q^(j^2)
    for (int j = 1; j < MAX_SERIES_TERMS; ++j)
    {
        const double term = q_pow * std::cos(2 * j * index * PI / order);
        den += (j % 2 == 0) ? term : -term;
        q_pow *= std::pow(q, 2 * j + 1);
        if (q_pow < NEGLIGIBLE)
            break;
    }
    den = 1.0 + 2.0 * den;

    const double w = 2.0 * std::pow(q, 0.25) * num / den;
    const double ww = w * w;
    const double x = std::sqrt((1.0 - ww * k) * (1.0 - ww / k)) / (1.0 + ww);
    return (1.0 - x) / (1.0 + x);
}

}  // namespace hiir

/*
 * Turns sample vectors into dBFS levels. Accumulate sums the squares and keeps the largest
 * absolute value over one or two channels, and ToDb converts an amplitude with 20·log10. The
 * single-channel forms pass an empty right channel, so one routine serves mono and stereo.
 */
#include "Levels.h"

#include <cmath>
#include <limits>

namespace
{

double ToDb(double amplitude)
{
    if (std::isnan(amplitude))
        return amplitude;
    return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -std::numeric_limits<double>::infinity();
}

void Accumulate(const std::vector<float>& samples, double& sumSquares, double& peak)
{
    for (float s : samples)
    {
        const double v = s;
        sumSquares += v * v;
        // A NaN sample makes the peak NaN rather than being skipped.
        if (std::isnan(v) || (!std::isnan(peak) && std::fabs(v) > peak))
            peak = std::fabs(v);
    }
}

}  // namespace

double RmsDbfs(const std::vector<float>& samples)
{
    return RmsDbfs(samples, {});
}

double PeakDbfs(const std::vector<float>& samples)
{
    return PeakDbfs(samples, {});
}

double RmsDbfs(const std::vector<float>& left, const std::vector<float>& right)
{
    double sumSquares = 0.0;
    double peak = 0.0;
    Accumulate(left, sumSquares, peak);
    Accumulate(right, sumSquares, peak);
    const size_t count = left.size() + right.size();
    // RMS divides by the sample count of both channels together. For example, left {0.5} and right
    // {-0.5} give sumSquares 0.5 over count 2, so the RMS is 0.5, or about -6.02 dBFS. Two empty
    // channels give ToDb(0.0), which is minus infinity.
    return count ? ToDb(std::sqrt(sumSquares / static_cast<double>(count))) : ToDb(0.0);
}

double PeakDbfs(const std::vector<float>& left, const std::vector<float>& right)
{
    double sumSquares = 0.0;
    double peak = 0.0;
    Accumulate(left, sumSquares, peak);
    Accumulate(right, sumSquares, peak);
    return ToDb(peak);
}

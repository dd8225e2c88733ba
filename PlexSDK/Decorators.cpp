#include "Decorators.h"

#include <cmath>
#include <cstdio>

namespace Decorators {

namespace {

constexpr int kTextSize = 255;

// Whole number nearest to x, halves away from zero, kept in single precision.
float Nearest(float x)
{
    return std::roundf(x);
}

// Nearest multiple of step, computed as the displays always have: divide, round, multiply.
float NearestStep(float x, float step)
{
    return Nearest(x / step) * step;
}

// Tenths up to 99.9, whole units up to 999, then thousands (`thousandsUnit`) with two decimals up
// to 9.99 and one above. Each band tests the value rounded to its own step, so a value that
// rounds up into the next band is shown there (9.996 ms reads "10.0 ms", not "10.00 ms").
std::string FromTenths(float value, const char* unit, const char* thousandsUnit)
{
    char text[kTextSize] = {};
    const float b = NearestStep(value, 0.1f);
    if (b <= 99.9f)
    {
        snprintf(text, sizeof(text), "%.1f %s", b, unit);
        return text;
    }
    const float c = Nearest(value);
    if (c <= 999.f)
    {
        snprintf(text, sizeof(text), "%.f %s", c, unit);
        return text;
    }
    const float d = NearestStep(value, 10.f);
    if (d <= 9990.f)
        snprintf(text, sizeof(text), "%.2f %s", d / 1000.f, thousandsUnit);
    else
        snprintf(text, sizeof(text), "%.1f %s", NearestStep(value, 100.f) / 1000.f, thousandsUnit);
    return text;
}

}  // namespace

std::string _onOff2str(CBaseEffect*, float value)
{
    return value > 0.5f ? "On" : "Off";
}

std::string _dB2str(CBaseEffect*, float value)
{
    char text[kTextSize] = {};
    if (value == 0.f)
        snprintf(text, sizeof(text), "0.0 dB");
    else
        // A small negative value keeps its sign ("-0.0 dB"), telling it apart from exactly 0.
        snprintf(text, sizeof(text), "%.1f dB", NearestStep(value, 0.1f));
    return text;
}

std::string _ratio2str(CBaseEffect*, float value)
{
    char text[kTextSize] = {};
    if (value < 10.f)
        snprintf(text, sizeof(text), "%.1f:1", value);
    else
        snprintf(text, sizeof(text), "Inf");
    return text;
}

// Hundredths below 10 ms, then as FromTenths.
std::string _ms2str(CBaseEffect*, float value)
{
    const float a = NearestStep(value, 0.01f);
    if (a <= 9.9f)
    {
        char text[kTextSize] = {};
        snprintf(text, sizeof(text), "%.2f ms", a);
        return text;
    }
    return FromTenths(value, "ms", "s");
}

std::string _percent2str(CBaseEffect*, float value)
{
    char text[kTextSize] = {};
    snprintf(text, sizeof(text), "%.f %%", value);
    return text;
}

std::string _Hz2str(CBaseEffect*, float value)
{
    return FromTenths(value, "Hz", "kHz");
}

std::string _Q2str(CBaseEffect*, float value)
{
    static const char* const kSlopes[] = {"Off", "6 dB", "12 dB", "24 dB", "48 dB"};
    return ListText(kSlopes, value);
}

std::string _knee2str(CBaseEffect*, float value)
{
    return value > 0.5f ? "Soft" : "Hard";
}

}  // namespace Decorators

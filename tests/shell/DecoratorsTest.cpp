/*
 * Checks the functions that turn parameter values into display text by calling each with a null
 * first argument and comparing the returned string. Each table row holds a function, its name as
 * text for failure messages, an input and the expected text, and ExpectTexts runs the rows in
 * order. The cases cover the limits between bands, rounding direction, the sign of zero,
 * index-like values and non-finite or huge inputs.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "Individual/Products.h"
#include "PlexSDK/Decorators.h"

using namespace Decorators;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

struct CTextCase
{
    Decorator decorator;
    const char* name;
    float value;
    const char* text;
};

// #decorator turns the function name into a string, so a failure names the function as well as the
// value.
#define VX_CASE(decorator, value, text) {decorator, #decorator, value, text}

// The first argument is always null here, so these functions must produce their text without it.
void ExpectTexts(const CTextCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(cases[i].decorator(nullptr, cases[i].value), cases[i].text)
            << cases[i].name << "(" << cases[i].value << ")";
}

}  // namespace

// Each band of the time and frequency texts tests the value rounded to that band's own step,
// so a value that rounds up across a limit is shown in the next band.
TEST(Decorators, TimeAndFrequencyBandsRoundAcrossTheirLimits)
{
    // 999.6 rounds to 1000 in the whole-millisecond band. That is past its limit, so it is shown
    // in seconds as "1.00 s". 9994 rounds to 9.99 s and stays in that band.
    const CTextCase cases[] = {
        VX_CASE(_ms2str, 0.f, "0.00 ms"),
        VX_CASE(_ms2str, 9.9f, "9.90 ms"),
        VX_CASE(_ms2str, 9.904f, "9.90 ms"),
        VX_CASE(_ms2str, 9.906f, "9.9 ms"),  // rounds to 9.91, past the 9.9 limit
        VX_CASE(_ms2str, 9.996f, "10.0 ms"),
        VX_CASE(_ms2str, 99.94f, "99.9 ms"),
        VX_CASE(_ms2str, 99.96f, "100 ms"),
        VX_CASE(_ms2str, 100.5f, "101 ms"),  // halves away from zero, unlike printf's rounding
        VX_CASE(_ms2str, 999.4f, "999 ms"),
        VX_CASE(_ms2str, 999.6f, "1.00 s"),
        VX_CASE(_ms2str, 4000.f, "4.00 s"),
        VX_CASE(_ms2str, 9994.f, "9.99 s"),
        VX_CASE(_ms2str, 9996.f, "10.0 s"),
        VX_CASE(_ms2str, 12000.f, "12.0 s"),
        VX_CASE(_ms2str, 12345.f, "12.3 s"),
        VX_CASE(_Hz2str, 20.f, "20.0 Hz"),
        VX_CASE(_Hz2str, 99.94f, "99.9 Hz"),
        VX_CASE(_Hz2str, 99.96f, "100 Hz"),
        VX_CASE(_Hz2str, 126.5f, "127 Hz"),
        VX_CASE(_Hz2str, 999.4f, "999 Hz"),
        VX_CASE(_Hz2str, 999.6f, "1.00 kHz"),
        VX_CASE(_Hz2str, 9994.f, "9.99 kHz"),
        VX_CASE(_Hz2str, 9996.f, "10.0 kHz"),
        VX_CASE(_Hz2str, 20000.f, "20.0 kHz"),
    };
    ExpectTexts(cases, std::size(cases));
}

TEST(Decorators, LevelsRatiosAndSwitches)
{
    // _Q2str truncates toward zero and picks a text by index: 0 gives Off and 1..4 give 6, 12, 24
    // and 48 dB. So 2.7 becomes 2, giving "12 dB", and 4.99 becomes 4, giving "48 dB". Indices 5
    // and -1 give an empty text. A ratio of 10 shows "Inf", and _onOff2str needs more than 0.5 to
    // show On.
    const CTextCase cases[] = {
        VX_CASE(_dB2str, 0.f, "0.0 dB"),
        VX_CASE(_dB2str, -0.f, "0.0 dB"),
        VX_CASE(_dB2str, -0.04f, "-0.0 dB"),  // not zero, so it keeps its sign
        VX_CASE(_dB2str, 0.04f, "0.0 dB"),
        VX_CASE(_dB2str, 0.06f, "0.1 dB"),
        VX_CASE(_dB2str, -6.f, "-6.0 dB"),
        VX_CASE(_dB2str, 12.34f, "12.3 dB"),
        VX_CASE(_ratio2str, 1.f, "1.0:1"),
        VX_CASE(_ratio2str, 4.f, "4.0:1"),
        VX_CASE(_ratio2str, 9.5f, "9.5:1"),
        VX_CASE(_ratio2str, 10.f, "Inf"),
        VX_CASE(_percent2str, 0.f, "0 %"),
        VX_CASE(_percent2str, 37.6f, "38 %"),
        VX_CASE(_percent2str, 200.f, "200 %"),
        VX_CASE(_onOff2str, 0.f, "Off"),
        VX_CASE(_onOff2str, 0.5f, "Off"),
        VX_CASE(_onOff2str, 0.51f, "On"),
        VX_CASE(_onOff2str, 1.f, "On"),
        VX_CASE(_knee2str, 0.5f, "Hard"),
        VX_CASE(_knee2str, 1.f, "Soft"),
        VX_CASE(_Q2str, 0.f, "Off"),
        VX_CASE(_Q2str, -0.5f, "Off"),  // toward zero
        VX_CASE(_Q2str, 1.f, "6 dB"),
        VX_CASE(_Q2str, 2.7f, "12 dB"),
        VX_CASE(_Q2str, 3.f, "24 dB"),
        VX_CASE(_Q2str, 4.99f, "48 dB"),
        VX_CASE(_Q2str, 5.f, ""),
        VX_CASE(_Q2str, -1.f, ""),
    };
    ExpectTexts(cases, std::size(cases));
}

// Values from damaged state or hosts: bounded texts, and no undefined float-to-int conversion.
TEST(Decorators, NonFiniteAndHugeValuesGiveBoundedTexts)
{
    // All eight functions are tried with every value, and each text must stay under 255
    // characters. _Q2str treats every one of these values as out of range.
    const Decorator all[] = {_onOff2str,  _dB2str, _ratio2str, _ms2str,
                             _percent2str, _Hz2str, _Q2str,     _knee2str};
    const float values[] = {kNaN, kInf, -kInf, FLT_MAX, -FLT_MAX, 3e9f, -3e9f};
    for (Decorator decorator : all)
        for (float value : values)
            EXPECT_LT(decorator(nullptr, value).size(), 255u) << value;
    for (float value : values)
        EXPECT_EQ(_Q2str(nullptr, value), "") << value;
}

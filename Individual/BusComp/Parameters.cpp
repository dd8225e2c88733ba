#include "Parameters.h"

#include "PlexSDK/Decorators.h"

namespace Decorators {

std::string _busAttack2str(CBaseEffect*, float value)
{
    static const char* const kTexts[] = {"0.1 ms", "0.3 ms", "1 ms", "2.5 ms",
                                         "5 ms",   "15 ms",  "30 ms"};
    return ListText(kTexts, value);
}

std::string _busRelease2str(CBaseEffect*, float value)
{
    static const char* const kTexts[] = {"0.1 s", "0.2 s", "0.4 s", "0.8 s",
                                         "1.6 s", "2 s",   "Auto"};
    return ListText(kTexts, value);
}

std::string _busRatio2str(CBaseEffect*, float value)
{
    static const char* const kTexts[] = {"1.5:1", "2:1", "3:1", "4:1", "5:1", "8:1", "10:1"};
    return ListText(kTexts, value);
}

}  // namespace Decorators

using namespace Decorators;

// Index 1 is never declared. Index 11 is the module's Power, the one the top bar switches.
const CParameterRow BUS_COMP_PARAMETERS[] = {
    {0, kCurveStepped, "Power", 0.f, 1.f, 1.f, _onOff2str, 50.f, 1.f},
    {2, kCurveLinear, "Input", -20.f, 20.f, 0.f, _dB2str, 50.f, 1.f},
    {3, kCurveLinear, "Output", -20.f, 20.f, 0.f, _dB2str, 50.f, 1.f},
    {4, kCurveLinear, "Threshold", -20.f, 20.f, 10.f, _dB2str, 50.f, 1.f},
    {5, kCurveStepped, "Attack", 0.f, 6.f, 6.f, _busAttack2str, 50.f, 1.f},
    {6, kCurveStepped, "Release", 0.f, 6.f, 0.f, _busRelease2str, 50.f, 1.f},
    {7, kCurveStepped, "Ratio", 0.f, 6.f, 3.f, _busRatio2str, 50.f, 1.f},
    {8, kCurveOctave, "SC Freq", 20.f, 800.f, 20.f, _Hz2str, 50.f, 1.f},
    {9, kCurveStepped, "SC Slope", 0.f, 4.f, 0.f, _Q2str, 50.f, 1.f},
    {10, kCurveStepped, "Clipper", 0.f, 1.f, 0.f, _onOff2str, 50.f, 1.f},
    {11, kCurveStepped, "Power", 0.f, 1.f, 1.f, _onOff2str, 50.f, 1.f},
    {12, kCurveStepped, "Display Type", 0.f, 3.f, 1.f, nullptr, 50.f, 1.f},
};
static_assert(sizeof(BUS_COMP_PARAMETERS) / sizeof(BUS_COMP_PARAMETERS[0]) ==
              BUS_COMP_PARAMETER_ROWS);

#include "Parameters.h"

#include "PlexSDK/Decorators.h"

namespace Decorators {

std::string _pulseHiCutFreq2str(CBaseEffect*, float value)
{
    static const char* const kTexts[] = {"3 kHz", "4 kHz", "5 kHz", "10 kHz", "20 kHz"};
    return ListText(kTexts, value);
}

std::string _pulseHiFreq2str(CBaseEffect*, float value)
{
    static const char* const kTexts[] = {"3 kHz",  "4 kHz",  "5 kHz", "8 kHz",
                                         "10 kHz", "12 kHz", "16 kHz"};
    return ListText(kTexts, value);
}

std::string _pulseLoFreq2str(CBaseEffect*, float value)
{
    static const char* const kTexts[] = {"20 Hz",  "30 Hz",  "60 Hz", "100 Hz",
                                         "200 Hz", "400 Hz", "800 Hz"};
    return ListText(kTexts, value);
}

std::string _HPF2str(CBaseEffect*, float value)
{
    static const char* const kTexts[] = {"Off", "20 Hz", "30 Hz", "40 Hz",
                                         "60 Hz", "80 Hz", "120 Hz"};
    return ListText(kTexts, value);
}

}  // namespace Decorators

using namespace Decorators;

// Index 1 is never declared. The amount knobs and the bandwidth have no formatter and print as
// numbers; the stepped frequencies index the module's band tables.
const CParameterRow PULSE_EQ_PARAMETERS[] = {
    {0, kCurveStepped, "Power", 0.f, 1.f, 1.f, _onOff2str, 50.f, 1.f},
    {2, kCurveLinear, "Input", -20.f, 20.f, 0.f, _dB2str, 50.f, 1.f},
    {3, kCurveLinear, "Output", -20.f, 20.f, 0.f, _dB2str, 50.f, 1.f},
    {4, kCurveLinear, "HF Cut", 0.f, 10.f, 0.f, nullptr, 50.f, 1.f},
    {5, kCurveStepped, "HF Cut Freq", 0.f, 4.f, 4.f, _pulseHiCutFreq2str, 50.f, 1.f},
    {6, kCurveLinear, "HF Boost", 0.f, 10.f, 0.f, nullptr, 50.f, 1.f},
    {7, kCurveStepped, "HF Freq", 0.f, 6.f, 3.f, _pulseHiFreq2str, 50.f, 1.f},
    {8, kCurveLinear, "HF Bandwidth", 0.f, 1.f, 0.5f, nullptr, 50.f, 1.f},
    {9, kCurveLinear, "LF Cut", 0.f, 10.f, 0.f, nullptr, 50.f, 1.f},
    {10, kCurveStepped, "LF Cut Freq", 0.f, 6.f, 3.f, _pulseLoFreq2str, 50.f, 1.f},
    {11, kCurveLinear, "LF Boost", 0.f, 10.f, 0.f, nullptr, 50.f, 1.f},
    {12, kCurveStepped, "Clipper", 0.f, 1.f, 0.f, _onOff2str, 50.f, 1.f},
    {13, kCurveStepped, "HPF", 0.f, 6.f, 0.f, _HPF2str, 50.f, 1.f},
    {14, kCurveStepped, "Power", 0.f, 1.f, 1.f, _onOff2str, 50.f, 1.f},
    {15, kCurveStepped, "Display Type", 0.f, 3.f, 1.f, nullptr, 50.f, 1.f},
};
static_assert(sizeof(PULSE_EQ_PARAMETERS) / sizeof(PULSE_EQ_PARAMETERS[0]) ==
              PULSE_EQ_PARAMETER_ROWS);

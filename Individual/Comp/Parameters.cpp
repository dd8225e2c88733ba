/*
 * Spells out the compressor's rows again at file scope with bare index numbers that match
 * Comp::EParameter. Neither Power carries a lock flag, and each row ends with the values 50 and 1.
 * The static_assert ties the row count to COMP_PARAMETER_ROWS at compile time.
 */
#include "Parameters.h"

#include "PlexSDK/Decorators.h"

using namespace Decorators;

// Index 1 is never declared. Threshold's minimum lies above its maximum: it runs from 10 to -20.
const CParameterRow COMP_PARAMETERS[] = {
    {0, kCurveStepped, "Power", 0.f, 1.f, 1.f, _onOff2str, 50.f, 1.f},
    {2, kCurveLinear, "Input", -20.f, 20.f, 0.f, _dB2str, 50.f, 1.f},
    {3, kCurveLinear, "Output", -20.f, 20.f, 0.f, _dB2str, 50.f, 1.f},
    {4, kCurveLinear, "Threshold", 10.f, -20.f, 0.f, _dB2str, 50.f, 1.f},
    {5, kCurveLog, "Ratio", 1.f, 10.f, 4.f, _ratio2str, 50.f, 1.f},
    {6, kCurveLog, "Release", 100.f, 4000.f, 100.f, _ms2str, 50.f, 1.f},
    {7, kCurveStepped, "Lin Release", 0.f, 1.f, 0.f, _onOff2str, 50.f, 1.f},
    {8, kCurveLinear, "Direct", 0.f, 100.f, 0.f, _percent2str, 50.f, 1.f},
    {9, kCurveStepped, "Fast Attack", 0.f, 1.f, 1.f, _onOff2str, 50.f, 1.f},
    {10, kCurveOctave, "SC Freq", 20.f, 800.f, 20.f, _Hz2str, 50.f, 1.f},
    {11, kCurveStepped, "SC Slope", 0.f, 4.f, 0.f, _Q2str, 50.f, 1.f},
    {12, kCurveStepped, "Knee", 0.f, 1.f, 1.f, _knee2str, 50.f, 1.f},
    {13, kCurveStepped, "Clipper", 0.f, 1.f, 0.f, _onOff2str, 50.f, 1.f},
    {14, kCurveStepped, "Power", 0.f, 1.f, 1.f, _onOff2str, 50.f, 1.f},
    {15, kCurveStepped, "Display Type", 0.f, 3.f, 1.f, nullptr, 50.f, 1.f},
};
// There are fifteen rows, for indexes 0 and 2 to 15, so adding or removing a row without changing
// COMP_PARAMETER_ROWS stops the build.
static_assert(sizeof(COMP_PARAMETERS) / sizeof(COMP_PARAMETERS[0]) == COMP_PARAMETER_ROWS);

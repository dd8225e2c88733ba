// The state equaliser's knob tables, indexed by a knob step from 0 to SIZE - 1. Nothing in
// these builds reads them; the full rack product maps its controls through them.
#pragma once

namespace dsp {

// Gain in dB per step, a taper from 0 to 20 dB.
class CStateEqGainTable
{
public:
    static constexpr int SIZE = 81;
    static const float _pfTable[SIZE];
};

// G-channel gain in dB per step.
class CStateEqGGainTable
{
public:
    static constexpr int SIZE = 81;
    static const float _pfTable[SIZE];
};

// G-channel broad Q per gain step.
class CStateEqGBroadQTable
{
public:
    static constexpr int SIZE = 81;
    static const float _pfTable[SIZE];
};

// G-channel sharp Q per gain step.
class CStateEqGSharpQTable
{
public:
    static constexpr int SIZE = 81;
    static const float _pfTable[SIZE];
};

// LF bell frequencies in Hz.
class CStateEqLfBellTable
{
public:
    static constexpr int SIZE = 29;
    static const float _pfTable[SIZE];
};

// LMF frequencies in Hz.
class CStateEqLmfBellTable
{
public:
    static constexpr int SIZE = 19;
    static const float _pfTable[SIZE];
};

// HMF frequencies in Hz.
class CStateEqHmfBellTable
{
public:
    static constexpr int SIZE = 33;
    static const float _pfTable[SIZE];
};

// HF bell frequencies in Hz.
class CStateEqHfBellTable
{
public:
    static constexpr int SIZE = 22;
    static const float _pfTable[SIZE];
};

// LF shelf frequencies in Hz.
class CStateEqLfShelfTable
{
public:
    static constexpr int SIZE = 29;
    static const float _pfTable[SIZE];
};

// HF shelf frequencies in Hz.
class CStateEqHfShelfTable
{
public:
    static constexpr int SIZE = 22;
    static const float _pfTable[SIZE];
};

}  // namespace dsp

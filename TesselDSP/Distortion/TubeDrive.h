// Asymmetric tube-style saturation of a stereo pair: pre-gain, a bias that follows the signal's
// envelope, an arctangent that clips the positive half-wave three times harder than the negative
// one, bias removal, a DC blocker, a 17 kHz low-pass and a post-gain. The owner sets the gains
// (+g and -g dB) and the bias target once per sub-block.
#pragma once

#include <cmath>
#include <limits>

#include "TesselDSP/Core/DenormalKiller.h"
#include "TesselDSP/Core/EnvelopeFollower.h"
#include "TesselDSP/Core/Gain.h"
#include "TesselDSP/Core/OnePoleFilter.h"

namespace TesselDSP
{

template <typename T>
class CTubeDrive
{
public:
    static constexpr T ENVELOPE_ATTACK_MS = static_cast<T>(37);
    static constexpr T ENVELOPE_RELEASE_MS = static_cast<T>(10);
    static constexpr T LOW_PASS_HZ = static_cast<T>(17000);
    // The bias moves by this fraction of the remaining distance per sample after each aim.
    static constexpr T BIAS_STEP_FACTOR = static_cast<T>(0.0009765625);

    explicit CTubeDrive(T sampleRate)
        : envelopeLeft(sampleRate), envelopeRight(sampleRate), lowPass(sampleRate)
    {
        SetDcBlockerCoefficient(DcBlockerCoefficient(sampleRate));
        envelopeLeft.SetAttack(ENVELOPE_ATTACK_MS);
        envelopeLeft.SetRelease(ENVELOPE_RELEASE_MS);
        envelopeRight.SetAttack(ENVELOPE_ATTACK_MS);
        envelopeRight.SetRelease(ENVELOPE_RELEASE_MS);
        lowPass.Set(0, LOW_PASS_HZ);
        SetDriveGain(static_cast<T>(-12));
    }

    // Keeps the gains and the bias; clears the follower and low-pass states.
    void SetSampleRate(T rate)
    {
        envelopeLeft.SetSampleRate(rate);
        envelopeRight.SetSampleRate(rate);
        SetDcBlockerCoefficient(DcBlockerCoefficient(rate));
        lowPass.SetSampleRate(rate);
    }

    // The pole of the DC blocker; 1 - 126 / rate puts its corner near 20 Hz at every rate.
    void SetDcBlockerCoefficient(T r)
    {
        dcR = r;
        dcRPair[0] = dcRPair[1] = static_cast<double>(r);
    }

    // Clears every state; gains and bias ramp keep their values.
    void Reset()
    {
        envelopeLeft.SetState(static_cast<T>(0));
        envelopeRight.SetState(static_cast<T>(0));
        for (int c = 0; c < 2; ++c)
            dcX1[c] = dcY1[c] = 0.0;
        lowPass.Reset();
    }

    // g dB into the shaper and -g dB after it, at once. The gains depend on g alone, so an
    // unchanged g (the usual case, once per sub-block) costs nothing.
    void SetDriveGain(T dB)
    {
        if (dB == driveGainDb)
            return;
        driveGainDb = dB;
        preGain.SetGain(dB);
        postGain.SetGain(-dB);
    }

    // Starts a ramp of the bias toward target, re-aimed from the present value.
    void AimBias(T target)
    {
        biasStep = (target - bias) * BIAS_STEP_FACTOR;
        biasSettled = biasStep == static_cast<T>(0);
        biasLower = target - std::fabs(biasStep);
        biasUpper = target + std::fabs(biasStep);
    }

    void ProcessStereo(T& left, T& right)
    {
        preGain.ProcessStereo(left, right);
        const T eL = envelopeLeft.Process(std::fabs(left));
        const T eR = envelopeRight.Process(std::fabs(right));
        if (!biasSettled)
        {
            bias += biasStep;
            biasSettled = biasLower < bias && bias < biasUpper;
        }
        left = Saturate(left, bias - eL * static_cast<T>(0.67));
        right = Saturate(right, bias - eR * static_cast<T>(0.67));

        const double yL = (static_cast<double>(left) - dcX1[0]) + dcRPair[0] * dcY1[0];
        const double yR = (static_cast<double>(right) - dcX1[1]) + dcRPair[1] * dcY1[1];
        dcX1[0] = static_cast<double>(left);
        dcX1[1] = static_cast<double>(right);
        dcY1[0] = yL;
        dcY1[1] = yR;
        left = static_cast<T>(yL);
        right = static_cast<T>(yR);

        lowPass.ProcessStereo(left, right);
        postGain.ProcessStereo(left, right);
    }

    // ProcessStereo over n samples, stage by stage: each stage's state runs through the block in
    // locals, and the shaping, which carries no state, overlaps from sample to sample.
    void ProcessBlock(T* left, T* right, int n)
    {
        constexpr int PIECE = 16;
        for (int start = 0; start < n; start += PIECE)
        {
            const int m = n - start < PIECE ? n - start : PIECE;
            T* l = left + start;
            T* r = right + start;
            preGain.ProcessBlock(l, r, m);

            T biasL[PIECE], biasR[PIECE];
            auto followL = envelopeLeft.BeginRun();
            auto followR = envelopeRight.BeginRun();
            T b = bias;
            bool settled = biasSettled;
            for (int k = 0; k < m; ++k)
            {
                const T eL = followL.Process(std::fabs(l[k]));
                const T eR = followR.Process(std::fabs(r[k]));
                if (!settled)
                {
                    b += biasStep;
                    settled = biasLower < b && b < biasUpper;
                }
                biasL[k] = b - eL * static_cast<T>(0.67);
                biasR[k] = b - eR * static_cast<T>(0.67);
            }
            envelopeLeft.EndRun(followL);
            envelopeRight.EndRun(followR);
            bias = b;
            biasSettled = settled;

            for (int k = 0; k < m; ++k)
            {
                l[k] = Saturate(l[k], biasL[k]);
                r[k] = Saturate(r[k], biasR[k]);
            }

            double xL = dcX1[0], xR = dcX1[1], yL = dcY1[0], yR = dcY1[1];
            const double rL = dcRPair[0], rR = dcRPair[1];
            for (int k = 0; k < m; ++k)
            {
                const double inL = static_cast<double>(l[k]), inR = static_cast<double>(r[k]);
                yL = (inL - xL) + rL * yL;
                yR = (inR - xR) + rR * yR;
                xL = inL;
                xR = inR;
                l[k] = static_cast<T>(yL);
                r[k] = static_cast<T>(yR);
            }
            dcX1[0] = xL;
            dcX1[1] = xR;
            dcY1[0] = yL;
            dcY1[1] = yR;

            lowPass.ProcessBlock(l, r, m);
            postGain.ProcessBlock(l, r, m);
        }
    }

    // The asymmetric curve: atan(3x)/3 for x >= 0 (limit pi/6), atan(x) below (limit -pi/2).
    // The arctangent keeps the sign of its argument, so each half-wave takes one path.
    static T Shape(T x)
    {
        if (x < static_cast<T>(0))
            return -AtanOfMagnitude(std::fabs(x));
        return AtanOfMagnitude(std::fabs(x * static_cast<T>(3))) * static_cast<T>(0.33333334);
    }

    // Arctangent within about 0.0015 rad, without the maths library; 0 for either zero.
    static T FastAtan(T x)
    {
        const T v = AtanOfMagnitude(std::fabs(x));
        return x < static_cast<T>(0) ? -v : v;
    }

        T GetPreGain() const { return preGain.GetCurrentGain(); }
    T GetPostGain() const { return postGain.GetCurrentGain(); }
    T GetBias() const { return bias; }
    bool IsBiasSettled() const { return biasSettled; }
    T GetDcBlockerCoefficient() const { return dcR; }
    T GetEnvelope(int channel) const { return channel == 0 ? envelopeLeft.GetState() : envelopeRight.GetState(); }
    const COnePoleFilter<T>& GetLowPass() const { return lowPass; }

private:
    static T DcBlockerCoefficient(T rate) { return static_cast<T>(1) - static_cast<T>(126) / rate; }

    // Shapes x moved by the bias b, then takes the bias's own curve back out.
    static T Saturate(T x, T b) { return Shape(x + b) - FastAtan(b); }

    // The arctangent of a >= 0: a polynomial on the smaller of a and 1/a, reflected about pi/4.
    // Dividing only when a >= 1 gives the same value and never divides by zero.
    static T AtanOfMagnitude(T a)
    {
        const T z = a < static_cast<T>(1) ? a : static_cast<T>(1) / a;
        const T r = static_cast<T>(0.78539818) * z -
                    (z * static_cast<T>(0.0663) + static_cast<T>(0.2447)) * ((z - static_cast<T>(1)) * z);
        return a < static_cast<T>(1) ? r : static_cast<T>(1.57079637) - r;
    }

    CDenormalKiller guard;
    T dcR = static_cast<T>(0);
    alignas(16) double dcRPair[2] = {};
    double dcX1[2] = {};
    double dcY1[2] = {};
    // One follower per channel: the library follower runs a single state.
    CEnvelopeFollower<T, false> envelopeLeft;
    CEnvelopeFollower<T, false> envelopeRight;
    COnePoleFilter<T> lowPass;
    CGain<T, 0> preGain;
    CGain<T, 0> postGain;
    T driveGainDb = std::numeric_limits<T>::quiet_NaN();
    T bias = static_cast<T>(0);
    T biasStep = static_cast<T>(0);
    T biasLower = static_cast<T>(0);
    T biasUpper = static_cast<T>(0);
    bool biasSettled = true;
};

}  // namespace TesselDSP

// Attack/release follower of a level. Linear = false: a one-pole toward the target with the
// attack or the release coefficient. Linear = true: a slew of 40 dB per attack (release) time,
// for levels in dB.
#pragma once

#include <cmath>

#include "DenormalKiller.h"

namespace TesselDSP
{

template <typename T, bool Linear>
class CEnvelopeFollower
{
public:
    explicit CEnvelopeFollower(T sampleRate) : sampleRate(sampleRate) {}

    // Owners set their times every sub-block; an unchanged time keeps its coefficient.
    void SetAttack(T ms)
    {
        if (ms == attackTime && attackRate == sampleRate)
            return;
        attackRate = sampleRate;
        attackTime = ms;
        attack = Linear ? Step(ms, static_cast<T>(40)) : Coefficient(ms);
    }

    void SetRelease(T ms)
    {
        if (ms == releaseTime && releaseRate == sampleRate)
            return;
        releaseRate = sampleRate;
        releaseTime = ms;
        release = Linear ? Step(ms, static_cast<T>(-40)) : Coefficient(ms);
    }

    // Clears the state and re-derives both times for the new rate.
    void SetSampleRate(T rate)
    {
        sampleRate = rate;
        state[0] = state[1] = static_cast<T>(0);
        SetAttack(attackTime);
        SetRelease(releaseTime);
    }

    T Process(T target) { return Step(state[0], target, attack, release); }

    // Process with the state and both coefficients held by the caller, e.g. in registers over a
    // run of samples (Begin/EndRun).
    struct CRun
    {
        T state, attack, release;
        T Process(T target)
        {
            if constexpr (Linear)
                return Step(state, target, attack, release);
            // The same update as a branch instead of a select: over a run the comparison then stays
            // off the recursive chain.
            if (target > state)
                state = (state - target) * attack + target;
            else
                state = (state - target) * release + target;
            return state;
        }
    };
    CRun BeginRun() const { return CRun{state[0], attack, release}; }
    void EndRun(const CRun& run) { state[0] = run.state; }

    // Both state values are cleared or preset together.
    void SetState(T value) { state[0] = state[1] = value; }
    T GetState() const { return state[0]; }
    T GetAttackTime() const { return attackTime; }
    T GetReleaseTime() const { return releaseTime; }

private:
    static T Step(T& s, T target, T attack, T release)
    {
        if constexpr (Linear)
        {
            const T step = target > s ? attack : release;
            const T d = target - s;
            const T e = std::fabs(d) < std::fabs(step) ? d : step;
            s = e != static_cast<T>(0) ? s + e : target;
        }
        else
        {
            const T coefficient = target > s ? attack : release;
            s = (s - target) * coefficient + target;
        }
        return s;
    }

    // 0 (immediate) for times of 0 or less.
    T Coefficient(T ms) const
    {
        const T t = ms * sampleRate * static_cast<T>(0.001);
        return t > static_cast<T>(0) ? static_cast<T>(std::exp(-1.0 / static_cast<double>(t))) : static_cast<T>(0);
    }

    T Step(T ms, T dB) const
    {
        const T t = ms * sampleRate * static_cast<T>(0.001);
        return t > static_cast<T>(0) ? dB / t : static_cast<T>(0);
    }

    CDenormalKiller guard;
    T sampleRate;
    T attack = static_cast<T>(0);   // one-pole coefficient, or rise per sample in dB
    T release = static_cast<T>(0);  // one-pole coefficient, or fall per sample in dB (negative)
    T state[2] = {};
    T attackTime = static_cast<T>(0);
    T releaseTime = static_cast<T>(0);
    T attackRate = static_cast<T>(-1);   // the rate each coefficient was computed for
    T releaseRate = static_cast<T>(-1);
};

}  // namespace TesselDSP

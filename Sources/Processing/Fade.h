// A crossfade value that moves linearly to each new target in a fixed number of steps and then
// rests exactly on it (the steps are exact binary fractions, so a fade from 0 or 1 ends on 1 or 0).
#pragma once

#include <cmath>

struct CFade
{
    float value = 0.f;
    float step = 0.f;
    float lowerBound = 0.f;
    float upperBound = 0.f;
    bool arrived = true;

    // stepFactor is 1 / the number of samples a full swing takes.
    void Aim(float target, float stepFactor)
    {
        step = (target - value) * stepFactor;
        arrived = step == 0.f;
        lowerBound = target - fabsf(step);
        upperBound = target + fabsf(step);
    }

    float Advance()
    {
        if (!arrived)
        {
            value += step;
            arrived = lowerBound < value && value < upperBound;
        }
        return value;
    }

    void JumpToTarget()
    {
        value = (lowerBound + upperBound) * 0.5f;
        arrived = true;
    }
};

// A product module's fade against the dry signal when its Power changes: 256 samples.
constexpr float POWER_FADE_STEP = 0.00390625f;

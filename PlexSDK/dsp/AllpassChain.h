// N first-order allpass sections in series, y = (x - y_prev) * c + x_prev, taking every second
// coefficient of a table: the two paths of a polyphase half-band stage.
#pragma once

template <int N>
class CAllpassChain
{
public:
    void Reset()
    {
        for (float& v : state)
            v = 0.f;
    }

    // The caller keeps the chain in registers over a run: Load, Step per sample, Store.
    struct CRun
    {
        float c[N];
        float s[N + 1];
        float Step(float x)
        {
            for (int k = 0; k < N; ++k)
            {
                const float y = (x - s[k + 1]) * c[k] + s[k];
                s[k] = x;
                x = y;
            }
            s[N] = x;
            return x;
        }
    };

    // coeffs[0], coeffs[2], ... for the N sections.
    CRun Load(const float* coeffs) const
    {
        CRun run;
        for (int k = 0; k < N; ++k)
            run.c[k] = coeffs[2 * k];
        for (int k = 0; k <= N; ++k)
            run.s[k] = state[k];
        return run;
    }

    void Store(const CRun& run)
    {
        for (int k = 0; k <= N; ++k)
            state[k] = run.s[k];
    }

private:
    // The input of the first section, then each section's output, which is also the next
    // section's previous input.
    float state[N + 1] = {};
};

/*
 * Builds a repeatable stereo demo mix. GenerateDemoSignal sizes both buffers, walks sixteenth-note
 * steps and calls CDemoMix to add the pad, kick, snare, hi-hat and bass voices at each step's
 * time, then scales the sum to the fixed peak. Every voice writes through ForSpan, which converts
 * seconds to sample indices and clips at the buffer's end. All voices draw from one shared CNoise,
 * so changing the order or number of noisy voices changes every later noise sample.
 */
#include "DemoSignal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{

constexpr double kTwoPi = 6.283185307179586;
constexpr double kStepSeconds = 0.125;  // a sixteenth note at 120 bpm
constexpr int kStepsPerBar = 16;
constexpr double kPeak = 0.5011872336272722;  // -6 dBFS

// Fixed-seed noise so that every run renders the same signal.
class CNoise
{
public:
    // Each step keeps the top 24 bits of the 32-bit state and maps them onto [-1, 1).
    float Next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    uint32_t state = 0x5EED1234u;
};

class CDemoMix
{
public:
    CDemoMix(double sampleRate, std::vector<float>& left, std::vector<float>& right)
        : rate(sampleRate), left(left), right(right)
    {
    }

    void Kick(double start)
    {
        double phase = 0.0;
        ForSpan(start, 0.35, [&](size_t i, double t) {
            // The pitch falls from 150 Hz toward 50 Hz with a 40 ms time constant. Because the
            // frequency changes, the phase is summed sample by sample rather than computed from t.
            const double frequency = 50.0 + 100.0 * std::exp(-t / 0.04);
            phase += kTwoPi * frequency / rate;
            const float s = static_cast<float>(0.9 * std::exp(-t / 0.12) * std::sin(phase));
            left[i] += s;
            right[i] += s;
        });
    }

    void Snare(double start)
    {
        ForSpan(start, 0.2, [&](size_t i, double t) {
            const double tone = 0.3 * std::exp(-t / 0.04) * std::sin(kTwoPi * 185.0 * t);
            const double rattle = 0.5 * std::exp(-t / 0.05);
            left[i] += static_cast<float>(tone + rattle * noise.Next());
            // The right channel takes its own noise draws at 0.85 of the level, so the snare sits
            // slightly left and the two channels differ.
            right[i] += static_cast<float>(0.85 * (tone + rattle * noise.Next()));
        });
    }

    void HiHat(double start, double decay)
    {
        float previousL = 0.0f;
        float previousR = 0.0f;
        // The span is six decay constants, by which time the level is below 0.25%: 0.015 gives 90
        // ms and 0.08 gives 480 ms.
        ForSpan(start, 6.0 * decay, [&](size_t i, double t) {
            // A first difference of white noise: only the bright part remains.
            const float nl = noise.Next();
            const float nr = noise.Next();
            const float amplitude = static_cast<float>(0.15 * std::exp(-t / decay));
            left[i] += 0.8f * amplitude * (nl - previousL);
            right[i] += amplitude * (nr - previousR);
            previousL = nl;
            previousR = nr;
        });
    }

    void Bass(double start, double length, double frequency)
    {
        double phase = 0.0;
        ForSpan(start, length, [&](size_t i, double t) {
            phase += kTwoPi * frequency / rate;
            // A 5 ms linear attack, an exponential decay with a 0.3 s constant, and a 10 ms linear
            // fade at the note's end so it stops without a click.
            const double envelope = std::min(1.0, t / 0.005) * std::exp(-t / 0.3) * std::min(1.0, (length - t) / 0.01);
            const double s = std::sin(phase) + 0.35 * std::sin(2.0 * phase) + 0.15 * std::sin(3.0 * phase);
            const float v = static_cast<float>(0.35 * envelope * s);
            left[i] += v;
            right[i] += v;
        });
    }

    void Pad(double start, double length, const double (&frequencies)[3])
    {
        for (double frequency : frequencies)
        {
            // Detuned apart so that the pad is wide but stays centred.
            const double fl = frequency * 0.9985;
            const double fr = frequency * 1.0015;
            ForSpan(start, length, [&](size_t i, double t) {
                // The envelope is the smallest of 1, a 0.15 s fade-in and a 0.3 s fade-out.
                // Detuning 220 Hz gives 219.67 Hz on the left and 220.33 Hz on the right.
                const double envelope = std::min({1.0, t / 0.15, (length - t) / 0.3});
                const double pl = kTwoPi * fl * t;
                const double pr = kTwoPi * fr * t;
                left[i] += static_cast<float>(0.06 * envelope * (std::sin(pl) + 0.3 * std::sin(2.0 * pl)));
                right[i] += static_cast<float>(0.06 * envelope * (std::sin(pr) + 0.3 * std::sin(2.0 * pr)));
            });
        }
    }

private:
    template <typename F>
    void ForSpan(double start, double length, F&& f)
    {
        // Times become sample indices by rounding: a start of 0.125 s at 48000 Hz is sample 6000.
        const size_t first = static_cast<size_t>(std::llround(start * rate));
        const size_t count = static_cast<size_t>(std::llround(length * rate));
        // Notes that run past the buffer are cut off, and a note starting beyond the end writes
        // nothing because end is then below first. The t passed in counts from the note's own
        // start.
        const size_t end = std::min(left.size(), first + count);
        for (size_t i = first; i < end; ++i)
            f(i, static_cast<double>(i - first) / rate);
    }

    double rate;
    std::vector<float>& left;
    std::vector<float>& right;
    CNoise noise;
};

}  // namespace

void GenerateDemoSignal(float sampleRate, float seconds, std::vector<float>& left, std::vector<float>& right)
{
    const double rate = sampleRate;
    // Zero frames whenever the rate or the length is not positive; both buffers are still cleared.
    const size_t frames = rate > 0.0 && seconds > 0.0f ? static_cast<size_t>(std::llround(seconds * rate)) : 0;
    left.assign(frames, 0.0f);
    right.assign(frames, 0.0f);
    if (frames == 0)
        return;

    // A minor, F, C, G: one chord per bar.
    static const double kRoots[4] = {55.0, 43.654, 65.406, 48.999};
    static const double kChords[4][3] = {
        {220.0, 261.626, 329.628}, {174.614, 220.0, 261.626}, {261.626, 329.628, 391.995}, {195.998, 246.942, 293.665}};
    static const int kBassSteps[] = {0, 3, 6, 8, 11, 14};

    CDemoMix mix(rate, left, right);
    // Rounded up so that a partial last step still triggers: 2 s gives 16 steps, one bar, and 2.1
    // s gives 17.
    const int steps = static_cast<int>(std::ceil(seconds / kStepSeconds));
    for (int step = 0; step < steps; ++step)
    {
        const double t = step * kStepSeconds;
        const int inBar = step % kStepsPerBar;
        // The chords and bass roots cycle every four bars.
        const int bar = (step / kStepsPerBar) % 4;
        if (inBar == 0)
            mix.Pad(t, kStepsPerBar * kStepSeconds, kChords[bar]);
        // Kicks fall on steps 0, 8 and 10 of each bar, snares on 4 and 12, and a hi-hat on every
        // even step, with a longer decay on step 14.
        if (inBar == 0 || inBar == 8 || inBar == 10)
            mix.Kick(t);
        if (inBar == 4 || inBar == 12)
            mix.Snare(t);
        if (inBar % 2 == 0)
            mix.HiHat(t, inBar == 14 ? 0.08 : 0.015);
        for (int bassStep : kBassSteps)
            if (inBar == bassStep)
                mix.Bass(t, 0.2, kRoots[bar] * (bassStep == 6 || bassStep == 14 ? 2.0 : 1.0));
    }

    float peak = 0.0f;
    for (size_t i = 0; i < frames; ++i)
        peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    // Silence is left as it is, which avoids dividing by zero; otherwise a peak of 1.2 gives a
    // gain of about 0.418.
    if (peak > 0.0f)
    {
        const float gain = static_cast<float>(kPeak / peak);
        for (size_t i = 0; i < frames; ++i)
        {
            left[i] *= gain;
            right[i] *= gain;
        }
    }
}

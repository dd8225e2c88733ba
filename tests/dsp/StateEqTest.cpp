// The state equaliser against a double-precision model of its sections, written from the
// published cookbook shelf and bell and the bilinear bell: sine gains, the drawn curve, the G
// channel's moved corners and compensating bells, and bypassed bands. Also its knob tables.
#include "tests/support/DspTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "Sources/Processing/dsp/StateEq.h"
#include "Sources/Processing/dsp/StateEqLookupTables.h"

namespace {

using dsptest::CDspTest;
using dsptest::Noise;
using dsptest::PI;
using Complex = std::complex<double>;

// Picks which of the three biquad formulas Response evaluates; the two shelves share one formula,
// mirrored by a sign.
enum class EShape
{
    kLowShelf,    // cookbook, slope
    kHighShelf,   // cookbook, slope
    kOctaveBell,  // cookbook, bandwidth in octaves
    kQBell,       // bilinear, Q
};

// One biquad of the model. The meaning of width depends on shape, and the sign of gain matters
// only for the Q bell, where it chooses the boost or cut form.
struct CSection
{
    EShape shape;
    double frequency;
    double width;  // slope, octaves or Q
    double gain;   // dB
};

// Evaluates the transfer function at z = e^(j2πf/rate). Only the ratio is taken, so the
// coefficients need not be normalised by a0. For example, f = rate/4 gives z1 = -j.
Complex Biquad(double b0, double b1, double b2, double a0, double a1, double a2, double f, double rate)
{
    const Complex z1 = std::polar(1.0, -2.0 * PI * f / rate);
    return (b0 + b1 * z1 + b2 * z1 * z1) / (a0 + a1 * z1 + a2 * z1 * z1);
}

// Chooses the formula by shape. The Q bell works from |gain| and the half-angle tangent. The
// octave bell and the shelves use A = 10^(gain/40).
Complex Response(const CSection& s, double f, double rate)
{
    const double w0 = 2.0 * PI * s.frequency / rate;
    const double c = std::cos(w0);
    if (s.shape == EShape::kQBell)
    {
        // Boost: the numerator's q term grows by V; cut: the denominator's.
        const double V = std::pow(10.0, std::fabs(s.gain) / 20.0);
        const double K = std::tan(w0 / 2.0);
        const double q = K / s.width;
        const double qb = s.gain >= 0.0 ? V * q : q;
        const double qa = s.gain >= 0.0 ? q : V * q;
        return Biquad(1.0 + qb + K * K, 2.0 * (K * K - 1.0), 1.0 - qb + K * K, 1.0 + qa + K * K, 2.0 * (K * K - 1.0),
                      1.0 - qa + K * K, f, rate);
    }
    const double A = std::pow(10.0, s.gain / 40.0);
    if (s.shape == EShape::kOctaveBell)
    {
        // The cookbook bandwidth form with the w0/sin(w0) correction, so width is the bandwidth in
        // octaves. The G bells use 2.
        const double alpha = std::sin(w0) * std::sinh(std::log(2.0) / 2.0 * s.width * w0 / std::sin(w0));
        return Biquad(1.0 + alpha * A, -2.0 * c, 1.0 - alpha * A, 1.0 + alpha / A, -2.0 * c, 1.0 - alpha / A, f, rate);
    }
    // Slope form of the shelf. With width 0.5, the root reduces to sqrt(A) + 1/sqrt(A), and the
    // shelf gives half its dB gain at its corner.
    const double alpha = std::sin(w0) / 2.0 * std::sqrt((A + 1.0 / A) * (1.0 / s.width - 1.0) + 2.0);
    const double beta = 2.0 * std::sqrt(A) * alpha;
    const double m = s.shape == EShape::kLowShelf ? 1.0 : -1.0;  // the high shelf mirrors the cosine terms
    return Biquad(A * ((A + 1.0) - m * (A - 1.0) * c + beta), m * 2.0 * A * ((A - 1.0) - m * (A + 1.0) * c),
                  A * ((A + 1.0) - m * (A - 1.0) * c - beta), (A + 1.0) + m * (A - 1.0) * c + beta,
                  -m * 2.0 * ((A - 1.0) + m * (A + 1.0) * c), (A + 1.0) + m * (A - 1.0) * c - beta, f, rate);
}

// An outer band that is either a shelf or a Q bell; a gain of zero leaves it out of Sections.
struct CBand
{
    bool shelf;
    double frequency;
    double gain;
};

// A mid bell with its own Q; a gain of zero leaves it out.
struct CMid
{
    double frequency;
    double gain;
    double q;
};

// g switches the outer shelves to their moved corners and compensating bells; it has no effect on
// bells.
struct CSettings
{
    bool g;
    CBand lf;
    CMid lmf;
    CMid hmf;
    CBand hf;
};

// Quadratic in the shelf's dB gain and mostly of the opposite sign. For 15 dB: -3.216 + 0.6075 =
// -2.61 dB. For -15 dB: +3.82 dB. For 6 dB: -1.1892 dB.
double GBellGain(double shelfGain)
{
    return -0.2144 * shelfGain + 0.0027 * shelfGain * shelfGain;
}

// The sections a setting should run, in order.
std::vector<CSection> Sections(const CSettings& s)
{
    // Built in processing order; a zero gain adds no section, so an empty list models unity.
    std::vector<CSection> out;
    if (s.lf.gain != 0.0)
    {
        // A bell outer band ignores g and uses Q 0.97; the HF bell below uses 1.2.
        if (!s.lf.shelf)
            out.push_back({EShape::kQBell, s.lf.frequency, 0.97, s.lf.gain});
        else if (!s.g)
            out.push_back({EShape::kLowShelf, s.lf.frequency, 0.5, s.lf.gain});
        else
        {
            // The G low shelf moves down to 0.75 f, and a 2-octave bell sits at 3 f. For example,
            // 200 Hz gives a shelf at 150 Hz and a bell at 600 Hz.
            out.push_back({EShape::kLowShelf, 0.75 * s.lf.frequency, 0.5, s.lf.gain});
            out.push_back({EShape::kOctaveBell, 3.0 * s.lf.frequency, 2.0, GBellGain(s.lf.gain)});
        }
    }
    if (s.lmf.gain != 0.0)
        out.push_back({EShape::kQBell, s.lmf.frequency, s.lmf.q, s.lmf.gain});
    if (s.hmf.gain != 0.0)
        out.push_back({EShape::kQBell, s.hmf.frequency, s.hmf.q, s.hmf.gain});
    if (s.hf.gain != 0.0)
    {
        if (!s.hf.shelf)
            out.push_back({EShape::kQBell, s.hf.frequency, 1.2, s.hf.gain});
        else if (!s.g)
            out.push_back({EShape::kHighShelf, std::min(s.hf.frequency, 20000.0), 0.5, s.hf.gain});
        else
        {
            out.push_back({EShape::kHighShelf, std::min(2.0 * s.hf.frequency, 20000.0), 0.5, s.hf.gain});
            out.push_back({EShape::kOctaveBell, 0.5 * s.hf.frequency, 2.0, GBellGain(s.hf.gain)});
        }
    }
    return out;
}

// The sections run in series, so their complex responses multiply; the magnitude does not depend
// on their order.
double Model(const std::vector<CSection>& sections, double f, double rate)
{
    Complex h = 1.0;
    for (const CSection& s : sections)
        h *= Response(s, f, rate);
    return std::abs(h);
}

// SetGChannel comes first because the G setting reaches the shelf designs only through SetLF and
// SetHF, which follow it.
void Apply(dsp::CStateEq& eq, const CSettings& s)
{
    eq.SetGChannel(s.g);
    eq.SetLF(s.lf.shelf, static_cast<float>(s.lf.frequency), static_cast<float>(s.lf.gain));
    eq.SetLMF(static_cast<float>(s.lmf.frequency), static_cast<float>(s.lmf.gain), static_cast<float>(s.lmf.q));
    eq.SetHMF(static_cast<float>(s.hmf.frequency), static_cast<float>(s.hmf.gain), static_cast<float>(s.hmf.q));
    eq.SetHF(s.hf.shelf, static_cast<float>(s.hf.frequency), static_cast<float>(s.hf.gain));
}

// Resets before each sine, so every measurement starts from cleared state at amplitude 0.3.
dsptest::CStereoGain Measure(dsp::CStateEq& eq, double f, double rate)
{
    eq.Reset();
    return dsptest::MeasureSineGain([&](float& l, float& r) { eq.ProcessStereo(l, r); }, f, rate, 0.3);
}

std::vector<double> Drawn(const dsp::CStateEq& eq, const std::vector<double>& probes, double rate)
{
    TesselDSP::CFilterResponseSpec responseGrid(rate, probes.data(), static_cast<int>(probes.size()));
    // Starting at 2 rather than 1 shows that the sections multiply into the buffer instead of
    // overwriting it; the loop below divides the 2 back out.
    std::vector<double> drawn(probes.size(), 2.0);  // every section multiplies in
    eq.GetMagnitudeResponse(responseGrid, drawn.data());
    for (double& v : drawn)
        v /= 2.0;
    return drawn;
}

// Gains go through the fast power of two (within 7e-5 of 2^x) and the coefficients are floats,
// so a chain of six sections meets the exact model within this.
constexpr double MODEL_TOLERANCE = 1e-3;

// Zero-gain defaults for unused bands; their frequency and Q are never designed into the model.
const CMid OFF = {1000.0, 0.0, 1.0};
const CBand BAND_OFF = {true, 1000.0, 0.0};

using StateEq = CDspTest;

// The closed forms at the sections' own frequencies: a cookbook shelf gives half its gain at
// its corner, a bell its full gain at its centre.
TEST_F(StateEq, SectionsGiveTheirGainAtTheirCorners)
{
    constexpr double RATE = 48000.0;
    // Shelves are expected to give half their gain at the corner: 12 dB gives 6 dB, and a 22 kHz
    // HF shelf clamped to 20 kHz gives 4 of its 8 dB there. Bells give their full gain at the
    // centre.
    const struct
    {
        CSettings settings;
        double probe;
        double expectedDb;
    } cases[] = {
        {{false, {true, 200.0, 12.0}, OFF, OFF, BAND_OFF}, 200.0, 6.0},
        {{false, {false, 80.0, -9.0}, OFF, OFF, BAND_OFF}, 80.0, -9.0},
        {{false, BAND_OFF, {1000.0, -8.0, 1.5}, OFF, BAND_OFF}, 1000.0, -8.0},
        {{false, BAND_OFF, OFF, {3000.0, 7.0, 0.7}, BAND_OFF}, 3000.0, 7.0},
        {{false, BAND_OFF, OFF, OFF, {true, 5000.0, -10.0}}, 5000.0, -5.0},
        {{false, BAND_OFF, OFF, OFF, {false, 10000.0, 9.0}}, 10000.0, 9.0},
        {{false, BAND_OFF, OFF, OFF, {true, 22000.0, 8.0}}, 20000.0, 4.0},  // corner held at 20 kHz
        {{true, {true, 200.0, 6.0}, OFF, OFF, BAND_OFF}, 600.0, -1.1892},   // the G bell alone is felt there
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "probe " << c.probe << " Hz");
        dsp::CStateEq eq(static_cast<float>(RATE));
        Apply(eq, c.settings);
        const auto measured = Measure(eq, c.probe, RATE);
        // With g on, the probe sits at the bell's centre (3 × 200 Hz), where the moved shelf still
        // contributes a little. Subtracting the modelled shelf leaves the bell's own gain.
        if (c.settings.g)
        {
            // The shelf's tail adds to the bell there; what is left is the bell's own gain.
            const std::vector<CSection> s = Sections(c.settings);
            const double shelfThere = dsptest::ToDb(std::abs(Response(s[0], c.probe, RATE)));
            EXPECT_NEAR(dsptest::ToDb(measured.left) - shelfThere, c.expectedDb, 0.01);
        }
        else
        {
            EXPECT_NEAR(dsptest::ToDb(measured.left), c.expectedDb, 0.01);
        }
        // Both channels run the same design, so they must agree to a relative 1e-5.
        EXPECT_NEAR(measured.right, measured.left, 1e-5 * measured.left);
    }
}

// Every band alone and together, with and without the G channel, heard (sines) and drawn (the
// magnitude function) against the model.
TEST_F(StateEq, MeasuredAndDrawnAgainstTheModel)
{
    // From 30 Hz to 20 kHz, so every corner, bell centre and the 20 kHz clamp fall between or on
    // probes.
    const std::vector<double> probes = {30, 60, 150, 300, 600, 1200, 2500, 5000, 8000, 12000, 16000, 20000};
    const struct
    {
        double rate;
        CSettings settings;
    } cases[] = {
        {48000.0, {false, {true, 100.0, 12.0}, OFF, OFF, BAND_OFF}},
        {48000.0, {true, {true, 200.0, 15.0}, OFF, OFF, BAND_OFF}},  // corner 150 Hz, -2.61 dB bell at 600 Hz
        {48000.0, {true, {true, 200.0, -15.0}, OFF, OFF, BAND_OFF}},  // +3.82 dB bell
        {48000.0, {true, {false, 40.0, 10.0}, OFF, OFF, BAND_OFF}},   // a bell ignores the G channel
        {48000.0, {false, BAND_OFF, {700.0, 6.0, 2.0}, {3500.0, -8.0, 0.6}, BAND_OFF}},
        {48000.0, {true, BAND_OFF, OFF, OFF, {true, 4000.0, -15.0}}},  // corner 8 kHz, bell at 2 kHz
        {48000.0, {true, BAND_OFF, OFF, OFF, {true, 12000.0, 6.0}}},  // corner held at 20 kHz, bell at 6 kHz
        {48000.0, {false, BAND_OFF, OFF, OFF, {false, 12000.0, -12.0}}},
        {48000.0, {true, {true, 150.0, 10.0}, {700.0, -4.0, 2.0}, {3500.0, 5.0, 0.9}, {true, 6000.0, -6.0}}},
        {96000.0, {true, {true, 300.0, -8.0}, {1200.0, 3.0, 0.5}, {5000.0, -6.0, 3.0}, {true, 9000.0, 9.0}}},
    };
    for (const auto& c : cases)
    {
        const CSettings& s = c.settings;
        // The 96 kHz case is built at another rate and moved there.
        dsp::CStateEq eq(c.rate == 48000.0 ? 48000.f : 44100.f);
        Apply(eq, s);
        eq.SetSampleRate(static_cast<float>(c.rate));
        const std::vector<CSection> sections = Sections(s);
        // Drawn once before the sine loop; each Measure then only resets state, and the same curve
        // has to match every probe.
        const std::vector<double> drawn = Drawn(eq, probes, c.rate);
        for (size_t i = 0; i < probes.size(); ++i)
        {
            const double f = probes[i];
            SCOPED_TRACE(testing::Message() << c.rate << " Hz, G " << s.g << ", LF " << s.lf.frequency << "/"
                                            << s.lf.gain << ", HF " << s.hf.frequency << "/" << s.hf.gain
                                            << "; probe " << f << " Hz");
            const double expected = Model(sections, f, c.rate);
            const auto measured = Measure(eq, f, c.rate);
            // The tolerance is relative to the model, so deep cuts are held to the same ratio as
            // boosts.
            EXPECT_NEAR(measured.left, expected, MODEL_TOLERANCE * expected);
            EXPECT_NEAR(measured.right, expected, MODEL_TOLERANCE * expected);
            EXPECT_NEAR(drawn[i], expected, MODEL_TOLERANCE * expected);
        }
    }
}

TEST_F(StateEq, AllGainsZeroPassesBitExactAndDrawsNothing)
{
    dsp::CStateEq eq(44100.f);
    // The noise leaves every section holding non-zero state before the gains go to zero.
    Apply(eq, {true, {true, 100.0, 6.0}, {700.0, 3.0, 1.0}, {3000.0, -3.0, 1.0}, {true, 8000.0, 4.0}});
    for (float v : Noise(1000, 1))
    {
        float l = v, r = -v;
        eq.ProcessStereo(l, r);
    }
    // All gains zero, even with g on, must bypass every section and its held state bit-exactly,
    // whatever the shelf flags.
    Apply(eq, {true, {true, 100.0, 0.0}, {700.0, 0.0, 1.0}, {3000.0, 0.0, 1.0}, {false, 8000.0, 0.0}});
    dsptest::ExpectTransparent(eq, 44100.0);
}

// The G channel reaches the shelf designs only through SetLF and SetHF; switched off, its bells
// stop at once while the shelves keep their moved corners.
TEST_F(StateEq, GChannelActsAtTheNextSetterAndStopsAtOnce)
{
    constexpr double RATE = 48000.0;
    const std::vector<double> probes = {100, 150, 600, 2000, 6000, 8000};
    const CSettings plain = {false, {true, 200.0, 6.0}, OFF, OFF, {true, 4000.0, -9.0}};
    CSettings withG = plain;
    withG.g = true;
    // These are the corners that the G shelves move to (200 × 0.75 = 150 Hz, 4000 × 2 = 8000 Hz),
    // modelled with g off, so only the shelves and no bells appear.
    CSettings movedOnly = plain;  // the moved corners without the bells
    movedOnly.lf.frequency = 150.0;
    movedOnly.hf.frequency = 8000.0;

    auto expectHeardAndDrawn = [&](dsp::CStateEq& eq, const CSettings& model, const char* stage) {
        const std::vector<CSection> sections = Sections(model);
        const std::vector<double> drawn = Drawn(eq, probes, RATE);
        for (size_t i = 0; i < probes.size(); ++i)
        {
            SCOPED_TRACE(testing::Message() << stage << ", probe " << probes[i] << " Hz");
            const double expected = Model(sections, probes[i], RATE);
            EXPECT_NEAR(Measure(eq, probes[i], RATE).left, expected, MODEL_TOLERANCE * expected);
            EXPECT_NEAR(drawn[i], expected, MODEL_TOLERANCE * expected);
        }
    };

    dsp::CStateEq eq(static_cast<float>(RATE));
    Apply(eq, plain);
    // Turned on without a setter, nothing changes yet: the expected sound and curve are still
    // those of plain.
    eq.SetGChannel(true);
    expectHeardAndDrawn(eq, plain, "switched on, no setter yet");
    Apply(eq, withG);
    expectHeardAndDrawn(eq, withG, "switched on and set");
    // Turned off, the bells go at once, but the shelves keep the moved corners until SetLF and
    // SetHF run again.
    eq.SetGChannel(false);
    expectHeardAndDrawn(eq, movedOnly, "switched off, no setter yet");
    Apply(eq, plain);
    expectHeardAndDrawn(eq, plain, "switched off and set");
}

TEST_F(StateEq, LookupTablesHoldTheirSizesBoundsAndSamples)
{
    const struct
    {
        const char* name;
        const float* table;
        int size;
        // Negative indices count from the end, so -1 maps to size - 1.
        std::vector<std::pair<int, float>> samples;  // index, value; -1 the last, -2 the one before
        // The table falls strictly up to and including this index and rises strictly after it; 0
        // means it rises from the second entry.
        int minimumAt;                                // 0: increasing throughout
    } tables[] = {
        {"gain", dsp::CStateEqGainTable::_pfTable, dsp::CStateEqGainTable::SIZE,
         {{0, 0.f}, {1, 0.0114475f}, {2, 0.0336011f}, {40, 5.52069f}, {-2, 19.7913f}, {-1, 20.f}}, 0},
        {"G gain", dsp::CStateEqGGainTable::_pfTable, dsp::CStateEqGGainTable::SIZE,
         {{0, 0.f}, {1, 0.00660894f}, {2, 0.0359174f}, {40, 7.16633f}, {-2, 19.9496f}, {-1, 20.f}}, 0},
        {"G broad Q", dsp::CStateEqGBroadQTable::_pfTable, dsp::CStateEqGBroadQTable::SIZE,
         {{0, 0.253088f}, {1, 0.250353f}, {16, 0.231618f}, {-2, 0.394212f}, {-1, 0.398737f}}, 16},
        {"G sharp Q", dsp::CStateEqGSharpQTable::_pfTable, dsp::CStateEqGSharpQTable::SIZE,
         {{0, 0.400109f}, {1, 0.397135f}, {15, 0.377778f}, {-2, 0.630091f}, {-1, 0.636566f}}, 15},
        {"LF bell", dsp::CStateEqLfBellTable::_pfTable, dsp::CStateEqLfBellTable::SIZE,
         {{0, 40.f}, {1, 50.f}, {2, 80.f}, {3, 110.f}, {-2, 590.f}, {-1, 600.f}}, 0},
        {"LMF", dsp::CStateEqLmfBellTable::_pfTable, dsp::CStateEqLmfBellTable::SIZE,
         {{0, 220.f}, {1, 300.f}, {2, 500.f}, {3, 670.f}, {-2, 2190.f}, {-1, 2200.f}}, 0},
        {"HMF", dsp::CStateEqHmfBellTable::_pfTable, dsp::CStateEqHmfBellTable::SIZE,
         {{0, 700.f}, {1, 750.f}, {2, 1060.f}, {3, 1520.f}, {-2, 7100.f}, {-1, 7150.f}}, 0},
        {"HF bell", dsp::CStateEqHfBellTable::_pfTable, dsp::CStateEqHfBellTable::SIZE,
         {{0, 1540.f}, {1, 2170.f}, {2, 4100.f}, {3, 5500.f}, {-2, 21900.f}, {-1, 22000.f}}, 0},
        {"LF shelf", dsp::CStateEqLfShelfTable::_pfTable, dsp::CStateEqLfShelfTable::SIZE,
         {{0, 100.f}, {1, 115.f}, {2, 160.f}, {3, 220.f}, {-2, 1090.f}, {-1, 1100.f}}, 0},
        {"HF shelf", dsp::CStateEqHfShelfTable::_pfTable, dsp::CStateEqHfShelfTable::SIZE,
         {{0, 500.f}, {1, 750.f}, {2, 1200.f}, {3, 1550.f}, {-2, 4525.f}, {-1, 4550.f}}, 0},
    };
    // The sizes in the same order as tables; which walks both together.
    const int sizes[] = {81, 81, 81, 81, 29, 19, 33, 22, 29, 22};
    int which = 0;
    for (const auto& t : tables)
    {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.size, sizes[which++]);
        for (const auto& [index, value] : t.samples)
            EXPECT_EQ(t.table[index >= 0 ? index : t.size + index], value) << "at " << index;
        for (int i = 1; i < t.size; ++i)
        {
            // For example, for G broad Q (minimumAt 16), entries 1 to 16 each fall below the one
            // before, leaving 0.231618 at 16 as the lowest, and from 17 on each rises, reaching
            // 0.398737 at the end.
            if (i <= t.minimumAt)
                EXPECT_LT(t.table[i], t.table[i - 1]) << "at " << i;
            else
                EXPECT_GT(t.table[i], t.table[i - 1]) << "at " << i;
        }
    }
}

}  // namespace

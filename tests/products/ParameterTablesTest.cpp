/*
 * These tests check the product tables that GetProductSetting returns against the fixed
 * expectations in kExpected, then the rules each parameter row must keep, then the decorator
 * functions that turn a parameter value into display text. The per-product tests loop over
 * kExpected, and FindRow picks single rows by name so that each default can be passed through its
 * own formatter. No test changes shared state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "Individual/BusComp/Parameters.h"
#include "Individual/Exciter/Parameters.h"
#include "Individual/Gate/Parameters.h"
#include "Individual/PreAmp/Parameters.h"
#include "Individual/Products.h"
#include "Individual/PulseEq/Parameters.h"
#include "PlexSDK/Decorators.h"

using namespace Decorators;

namespace {

// Quiet NaN checks how formatters treat a value that compares false with everything: _gateExp2str
// gives "Expander" for it, while the table formatters must give empty text.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// One set of expectations per product. The tests only loop over this list, so a product missing
// from it is not checked here.
struct CExpectedProduct
{
    EProduct product;
    const char* name;
    int32_t uniqueId;  // the code's bytes, first character most significant
    // N, the number of parameter indexes. The row table may hold fewer rows (numParameterRows),
    // since index 1 is declared only by VX-PreAmp.
    int numParameters;
    int moduleId;
    // Indexes of the rows named "Power", in declaration order. The test compares them as a vector,
    // so the order matters as well as the values.
    std::vector<int> powerIndexes;
};

const CExpectedProduct kExpected[] = {
    {kProductComp, "VX-Comp", 0x56584350, 16, 1, {0, 14}},
    {kProductGate, "VX-Gate", 0x56584754, 18, 0, {0, 16}},
    {kProductPulseEq, "VX-PulseEq", 0x56585045, 16, 4, {0, 14}},
    {kProductBusComp, "VX-BusComp", 0x56584243, 13, 5, {0, 11}},
    {kProductExciter, "VX-Exciter", 0x56585843, 12, 2, {0}},
    {kProductPreAmp, "VX-PreAmp", 0x56585041, 11, 6, {0}},
};

// Linear search by exact strcmp name match. It returns the first matching row, or nullptr when no
// row has that name, so a repeated name would hide the later row.
const CParameterRow* FindRow(const CProductSetting& setting, const char* name)
{
    for (int i = 0; i < setting.numParameterRows; ++i)
        if (std::strcmp(setting.parameters[i].name, name) == 0)
            return &setting.parameters[i];
    return nullptr;
}

}  // namespace

TEST(ProductSettings, ConstantsOfEachProduct)
{
    for (const CExpectedProduct& e : kExpected)
    {
        // SCOPED_TRACE tags every failure inside this loop with the product name, so one test can
        // cover all six products.
        const CProductSetting& s = GetProductSetting(e.product);
        SCOPED_TRACE(e.name);
        EXPECT_EQ(s.product, e.product);
        EXPECT_STREQ(s.name, e.name);
        EXPECT_EQ(s.uniqueId, e.uniqueId);
        EXPECT_EQ(s.numParameters, e.numParameters);
        EXPECT_EQ(s.pinNames[0], std::string(e.name) + " L");
        EXPECT_EQ(s.pinNames[1], std::string(e.name) + " R");
        EXPECT_EQ(s.moduleId, e.moduleId);
        EXPECT_EQ(s.presetFolder, "Tesselforge/" + std::string(e.name) + "/Plug-In Presets");
        EXPECT_STREQ(s.userPresetFolder, "00-User Presets");
        EXPECT_STREQ(s.version, "v1.02");
    }
}

// Every row must be declarable: an index inside 0..N-1 and unique, a default inside its range
// (either way round: VX-Comp's Threshold runs from 10 down to -20), a name that fits 23
// characters, and the same smoothing and exponent everywhere. The rows named "Power" are the
// locked ones, so their indexes must be exactly the product's two (or one) power switches.
TEST(ParameterTables, RowsAreDeclarableAndPowerRowsAreTheExpectedOnes)
{
    for (const CExpectedProduct& e : kExpected)
    {
        const CProductSetting& s = GetProductSetting(e.product);
        SCOPED_TRACE(e.name);
        // ASSERT rather than EXPECT, because the loop below would dereference a null table.
        ASSERT_NE(s.parameters, nullptr);
        std::set<int> indexes;
        std::vector<int> power;
        for (int i = 0; i < s.numParameterRows; ++i)
        {
            const CParameterRow& row = s.parameters[i];
            SCOPED_TRACE(row.name);
            EXPECT_GE(row.index, 0);
            EXPECT_LT(row.index, s.numParameters);
            // std::set::insert sets .second to false when the index is already present, which
            // catches duplicate declarations.
            EXPECT_TRUE(indexes.insert(row.index).second) << "index declared twice";
            EXPECT_GE(row.curve, kCurveLinear);
            EXPECT_LE(row.curve, kCurveStepped);
            EXPECT_LE(std::strlen(row.name), 23u);
            // fmin and fmax let reversed ranges pass: with minimum 10 and maximum -20, the default
            // must lie in -20..10.
            EXPECT_GE(row.defaultValue, std::fmin(row.minimum, row.maximum));
            EXPECT_LE(row.defaultValue, std::fmax(row.minimum, row.maximum));
            EXPECT_EQ(row.smoothingMs, 50.f);
            EXPECT_EQ(row.exponent, 1.f);
            // Power rows are gathered in table order, so {0, 14} and {14, 0} are different
            // results.
            if (std::strcmp(row.name, "Power") == 0)
                power.push_back(row.index);
        }
        EXPECT_EQ(power, e.powerIndexes);
        // Only the preamp declares index 1; elsewhere it keeps the record's construction values.
        EXPECT_EQ(indexes.count(1) == 1, e.product == kProductPreAmp);
        // Every other index up to N - 1 is declared.
        EXPECT_EQ((int)indexes.size(), e.product == kProductPreAmp ? s.numParameters : s.numParameters - 1);
    }
}

// The expected order has 11 entries for N = 12. Index 1 is absent, and index 6 is declared after
// index 10, so the check pins the table's declaration order, not only which indexes it holds.
TEST(ParameterTables, ExciterDeclaresExciterInOutAfterIndex10)
{
    const CProductSetting& s = GetProductSetting(kProductExciter);
    std::vector<int> order;
    for (int i = 0; i < s.numParameterRows; ++i)
        order.push_back(s.parameters[i].index);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 3, 4, 5, 7, 8, 9, 10, 6, 11}));
}

// A stepped row with a formatter must have a text for every whole value it can take.
TEST(ParameterTables, SteppedFormattersCoverEveryStep)
{
    for (const CExpectedProduct& e : kExpected)
    {
        const CProductSetting& s = GetProductSetting(e.product);
        for (int i = 0; i < s.numParameterRows; ++i)
        {
            const CParameterRow& row = s.parameters[i];
            if (row.curve != kCurveStepped || row.decorator == nullptr)
                continue;
            // Walks every whole value from minimum to maximum inclusive in steps of 1.0. Every
            // decorator call in this file passes nullptr as its first argument.
            for (float v = row.minimum; v <= row.maximum; v += 1.f)
                EXPECT_FALSE(row.decorator(nullptr, v).empty())
                    << e.name << " " << row.name << " " << v;
        }
    }
}

TEST(ParameterTables, DefaultsShowTheIntendedSettings)
{
    const struct
    {
        EProduct product;
        const char* parameter;
        const char* text;
    } cases[] = {
        {kProductBusComp, "Attack", "30 ms"},
        {kProductBusComp, "Release", "0.1 s"},
        {kProductBusComp, "Ratio", "4:1"},
        {kProductPulseEq, "HF Cut Freq", "20 kHz"},
        {kProductPulseEq, "HF Freq", "8 kHz"},
        {kProductPulseEq, "LF Cut Freq", "100 Hz"},
        {kProductPulseEq, "HPF", "Off"},
        {kProductPreAmp, "VU Calibration", "-18.00dB"},
        {kProductGate, "Mode", "Gate"},
    };
    for (const auto& c : cases)
    {
        // A missing row or formatter ends the test at that case, so the cases listed after it are
        // not checked.
        const CParameterRow* row = FindRow(GetProductSetting(c.product), c.parameter);
        ASSERT_NE(row, nullptr) << c.parameter;
        ASSERT_NE(row->decorator, nullptr) << c.parameter;
        // Passes the table's defaultValue through the row's own formatter. This ties the default
        // to a label: for BusComp Ratio, "4:1" is the text that the Texts test gives for value 3.
        EXPECT_EQ(row->decorator(nullptr, row->defaultValue), c.text) << c.parameter;
    }
}

// The cases include switch points and rounding. _gateExp2str changes at 0.5 (0.49 gives "Gate",
// 0.5 gives "Expander"). _drive2str gives "Off" at 0.5 and rounds 37.6 to "38 %". The table
// formatters give empty text one step past their last entry, for example _busRatio2str at 7.
TEST(ProductDecorators, Texts)
{
    const struct
    {
        Decorator decorator;
        float value;
        const char* text;
    } cases[] = {
        {_gateExp2str, 0.f, "Gate"},
        {_gateExp2str, 0.49f, "Gate"},
        {_gateExp2str, 0.5f, "Expander"},
        {_gateExp2str, 1.f, "Expander"},
        {_gateExp2str, kNaN, "Expander"},
        {_pulseHiCutFreq2str, 0.f, "3 kHz"},
        {_pulseHiCutFreq2str, 4.f, "20 kHz"},
        {_pulseHiCutFreq2str, 5.f, ""},
        {_pulseHiFreq2str, 3.f, "8 kHz"},
        {_pulseHiFreq2str, 6.f, "16 kHz"},
        {_pulseHiFreq2str, 7.f, ""},
        {_pulseLoFreq2str, 0.f, "20 Hz"},
        {_pulseLoFreq2str, 6.9f, "800 Hz"},
        {_HPF2str, 0.f, "Off"},
        {_HPF2str, 1.f, "20 Hz"},
        {_HPF2str, 6.f, "120 Hz"},
        {_HPF2str, -1.f, ""},
        {_busAttack2str, 0.f, "0.1 ms"},
        {_busAttack2str, 1.f, "0.3 ms"},
        {_busAttack2str, 2.f, "1 ms"},
        {_busAttack2str, 3.f, "2.5 ms"},
        {_busAttack2str, 4.f, "5 ms"},
        {_busAttack2str, 5.f, "15 ms"},
        {_busAttack2str, 6.f, "30 ms"},
        {_busAttack2str, 7.f, ""},
        {_busRelease2str, 0.f, "0.1 s"},
        {_busRelease2str, 1.f, "0.2 s"},
        {_busRelease2str, 2.f, "0.4 s"},
        {_busRelease2str, 3.f, "0.8 s"},
        {_busRelease2str, 4.f, "1.6 s"},
        {_busRelease2str, 5.f, "2 s"},
        {_busRelease2str, 6.f, "Auto"},
        {_busRelease2str, 7.f, ""},
        {_busRatio2str, 0.f, "1.5:1"},
        {_busRatio2str, 1.f, "2:1"},
        {_busRatio2str, 2.f, "3:1"},
        {_busRatio2str, 3.f, "4:1"},
        {_busRatio2str, 4.f, "5:1"},
        {_busRatio2str, 5.f, "8:1"},
        {_busRatio2str, 6.f, "10:1"},
        {_busRatio2str, 7.f, ""},
        {_inOut2str, 0.5f, "Out"},
        {_inOut2str, 1.f, "In"},
        {_preAmp_PrePost_2str, 0.f, "In"},
        {_preAmp_PrePost_2str, 1.f, "Out"},
        {_inverted2str, 0.f, "Normal"},
        {_inverted2str, 1.f, "Inverted"},
        {_drive2str, 0.f, "Off"},
        {_drive2str, 0.5f, "Off"},
        {_drive2str, 1.f, "1 %"},
        {_drive2str, 37.6f, "38 %"},
        {_drive2str, 100.f, "100 %"},
        {dB2str, -6.f, "-6.00dB"},
        {dB2str, -18.f, "-18.00dB"},
        {dB2str, 0.f, "0.00dB"},
        {dB2str, 3.f, "+3.00dB"},
    };
    // The case number is printed because many cases share a decorator and text, so the value alone
    // may not identify the failing row.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].decorator(nullptr, cases[i].value), cases[i].text)
            << "case " << i << ", value " << cases[i].value;
}

// The table formatters index arrays by the value's whole part: out-of-list, NaN and values
// beyond int must give the empty text rather than read outside the list.
TEST(ProductDecorators, TableFormattersRejectValuesOutsideTheirList)
{
    // The formatters that index a list by the value's whole part, as the comment above states.
    const Decorator tables[] = {_pulseHiCutFreq2str, _pulseHiFreq2str, _pulseLoFreq2str,
                                _HPF2str,            _busAttack2str,   _busRelease2str,
                                _busRatio2str};
    // 3e9 and -3e9 lie beyond the range of a 32-bit int (about 2.1e9), and the infinities and NaN
    // have no integer value at all. -1 falls just below index 0 of every list.
    const float values[] = {kNaN, INFINITY, -INFINITY, 3e9f, -3e9f, -1.f};
    for (Decorator decorator : tables)
        for (float value : values)
            EXPECT_EQ(decorator(nullptr, value), "") << value;
}

// The six bundles as a host sees them: loaded with dlopen, driven only through AEffect.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PlexSDK/ProductSetting.h"
#include "tests/support/ElfSymbols.h"
#include "tools/vsthost/VstHost.h"

namespace {

// Each row gives a bundle's name, its four-character unique ID, its parameter count, and one
// parameter whose name and default text are checked.
struct CProductCase
{
    const char* name;
    const char* id;
    int numParameters;
    // One parameter with its name and default display text.
    int index;
    const char* parameterName;
    const char* display;
};

const CProductCase PRODUCTS[] = {
    {"VX-Comp", "VXCP", 16, 4, "Threshold", "0.0 dB"},
    {"VX-Gate", "VXGT", 18, 6, "Release", "624 ms"},
    {"VX-PulseEq", "VXPE", 16, 5, "HF Cut Freq", "20 kHz"},
    {"VX-BusComp", "VXBC", 13, 7, "Ratio", "4:1"},
    {"VX-Exciter", "VXXC", 12, 5, "Stereo Width In/Out", "Out"},
    {"VX-PreAmp", "VXPA", 11, 10, "VU Calibration", "-18.00dB"},
};

// gtest calls this to print a parameter in test names and failures, so only the name is shown, not
// the struct's raw bytes.
void PrintTo(const CProductCase& p, std::ostream* os)
{
    *os << p.name;
}

// VX_BUNDLE_DIR comes from the build. A bundle is a directory, and the loadable binary sits inside
// it under Contents/x86_64-linux.
std::string BundlePath(const char* name)
{
    return std::string(VX_BUNDLE_DIR) + "/" + name + ".bundle";
}

std::string BinaryPath(const char* name)
{
    return BundlePath(name) + "/Contents/x86_64-linux/" + name + ".so";
}

// Every test loads its bundle afresh in SetUp. The loader's error text is attached to the failure.
class BundleTest : public ::testing::TestWithParam<CProductCase>
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(host.Load(BundlePath(GetParam().name), &error)) << error;
    }

    CVstHost host;
};

TEST_P(BundleTest, ExportsOnlyItsEntry)
{
    // The ELF dynamic symbols of the binary must be exactly the one entry point and nothing else.
    EXPECT_EQ(ExportedSymbols(BinaryPath(GetParam().name)), std::set<std::string>{"TesselPluginMain"});
}

TEST_P(BundleTest, DescribesItself)
{
    const CProductCase& p = GetParam();
    AEffect* e = host.Effect();
    EXPECT_EQ(e->magic, kEffectMagic);
    EXPECT_EQ(e->uniqueID, VstFourCC(p.id[0], p.id[1], p.id[2], p.id[3]));
    EXPECT_EQ(e->numParams, p.numParameters);
    EXPECT_EQ(e->numPrograms, 1);
    EXPECT_EQ(e->numInputs, 2);
    EXPECT_EQ(e->numOutputs, 2);
    // Only these two flag bits are compared, so other bits may vary. The editor flag is checked on
    // its own.
    EXPECT_EQ(e->flags & (effFlagsCanReplacing | effFlagsProgramChunks),
              effFlagsCanReplacing | effFlagsProgramChunks);
    EXPECT_NE(e->flags & effFlagsHasEditor, 0);
    EXPECT_EQ(e->user, nullptr);
    EXPECT_NE(e->processReplacing, nullptr);

    EXPECT_EQ(host.EffectName(), p.name);
    EXPECT_EQ(host.ProductString(), p.name);
    EXPECT_EQ(host.VendorString(), "Tesselforge");
    EXPECT_EQ(host.Dispatch(effGetVendorVersion), 1020);
    EXPECT_EQ(host.Dispatch(effGetPlugCategory), kPlugCategEffect);
    EXPECT_EQ(host.Dispatch(effGetNumMidiInputChannels), 1);
    EXPECT_EQ(host.Dispatch(effGetNumMidiOutputChannels), 0);
    EXPECT_EQ(host.ProgramName(), "Default Preset");
    EXPECT_EQ(host.Dispatch(effGetProgram), 0);

    // In each direction, pins 0 and 1 carry the product name plus " L" or " R". Pin 2 is out of
    // range: it returns 0 and must not write into the struct, which the "keep" label proves.
    for (bool input : {true, false})
    {
        for (int pin = 0; pin < 2; ++pin)
        {
            VstPinProperties properties{};
            ASSERT_EQ(host.PinProperties(input, pin, &properties), 1);
            EXPECT_EQ(std::string(properties.label), std::string(p.name) + (pin ? " R" : " L"));
            EXPECT_EQ(properties.flags, kVstPinIsActive | kVstPinIsStereo);
        }
        VstPinProperties untouched{};
        std::strcpy(untouched.label, "keep");
        EXPECT_EQ(host.PinProperties(input, 2, &untouched), 0);
        EXPECT_STREQ(untouched.label, "keep");
    }
}

// Matching is exact. The empty string and "2in2out" with a trailing space both get -1, while plain
// "2in2out" gets 1.
TEST_P(BundleTest, AnswersCanDoForExactlyItsNineStrings)
{
    const char* yes[] = {"sendVstMidiEvent", "sendVstTimeInfo", "receiveVstMidiEvent", "receiveVstTimeInfo",
                         "plugAsChannelInsert", "plugAsSend", "1in1out", "1in2out", "2in2out"};
    const char* no[] = {"sendVstEvents", "receiveVstEvents", "offline", "mixDryWet", "noRealTime",
                        "multipass", "metapass", "2in1out", "", "bypass", "2in2out "};
    for (const char* s : yes)
        EXPECT_EQ(host.CanDo(s), 1) << s;
    for (const char* s : no)
        EXPECT_EQ(host.CanDo(s), -1) << s;
}

TEST_P(BundleTest, NamesAndTextsOfParameters)
{
    const CProductCase& p = GetParam();
    EXPECT_EQ(host.ParameterName(0), "Power");
    EXPECT_EQ(host.ParameterDisplay(0), "On");
    EXPECT_EQ(host.ParameterName(p.index), p.parameterName);
    EXPECT_EQ(host.ParameterDisplay(p.index), p.display);
    EXPECT_EQ(host.ParameterLabel(p.index), "");
    // Index numParameters and index -1 are both out of range and give empty texts and a value of
    // 0.
    EXPECT_EQ(host.ParameterName(p.numParameters), "");
    EXPECT_EQ(host.ParameterDisplay(-1), "");
    EXPECT_EQ(host.GetParameter(p.numParameters), 0.f);
    // At most 23 characters, so every display text fits 24 bytes with its terminator.
    for (int i = 0; i < p.numParameters; ++i)
        EXPECT_LE(host.ParameterDisplay(i).size(), 23u);

    // Index 0 is the Power switch, as its "On"/"Off" text shows.
    host.SetParameter(POWER_PARAMETER, 0.f);
    EXPECT_EQ(host.ParameterDisplay(0), "Off");
    EXPECT_EQ(host.GetParameter(POWER_PARAMETER), 0.f);
}

TEST_P(BundleTest, PassesAudioUntouchedWhilePowerIsOffOrBelow40kHz)
{
    struct Case
    {
        float rate;
        float power;
    };
    // The cases are Power off at 48 kHz, and Power on at 32 kHz and at 39999 Hz, one below 40 kHz.
    // The output must match the input bit for bit, including the denormal offset, when rendered in
    // blocks of 333.
    for (const Case c : {Case{48000.f, 0.f}, Case{32000.f, 1.f}, Case{39999.f, 1.f}})
    {
        SCOPED_TRACE(c.rate);
        host.SetSampleRate(c.rate);
        host.SetBlockSize(512);
        host.Resume();
        host.SetParameter(POWER_PARAMETER, c.power);
        std::vector<float> inL(1000), inR(1000), outL, outR;
        for (size_t i = 0; i < inL.size(); ++i)
        {
            inL[i] = 0.5f * std::sin(0.01f * i) + 1e-39f;  // a denormal must pass too
            inR[i] = -0.7f * std::cos(0.03f * i);
        }
        ASSERT_TRUE(host.RenderStereo(inL, inR, outL, outR, 333, {}));
        EXPECT_EQ(outL, inL);
        EXPECT_EQ(outR, inR);
    }
}

// A bundle answers 0 to both vendor-specific requests, whatever the value.
TEST_P(BundleTest, WrapperFormatRequestAnswersZero)
{
    EXPECT_EQ(host.Dispatch(effVendorSpecific, VstFourCC('W', 'r', 'p', 'V'), 61), 0);
    EXPECT_EQ(host.Dispatch(effVendorSpecific, VstFourCC('v', '2', 'a', '0'), 1), 0);
}

// The test-name suffix is the product name without its three-character prefix.
INSTANTIATE_TEST_SUITE_P(Products, BundleTest, ::testing::ValuesIn(PRODUCTS),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             name.erase(0, 3);  // "VX-"
                             return name;
                         });

// All six bundles stay loaded at once in one process. Each must still report its own name,
// parameter count and display text, so no bundle's symbols resolve to another's code.
TEST(BundlesTogether, SixBundlesInOneProcessKeepTheirOwnCode)
{
    std::vector<std::unique_ptr<CVstHost>> hosts;
    for (const CProductCase& p : PRODUCTS)
    {
        hosts.push_back(std::make_unique<CVstHost>());
        ASSERT_TRUE(hosts.back()->Load(BundlePath(p.name)));
    }
    for (size_t i = 0; i < hosts.size(); ++i)
    {
        EXPECT_EQ(hosts[i]->EffectName(), PRODUCTS[i].name);
        EXPECT_EQ(hosts[i]->NumParameters(), PRODUCTS[i].numParameters);
        EXPECT_EQ(hosts[i]->ParameterDisplay(PRODUCTS[i].index), PRODUCTS[i].display);
    }
}

}  // namespace

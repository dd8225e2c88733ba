// The data model: AAX parameters for the effect's parameters and the master bypass, both
// directions of change, initialisation and who carries out the bypass.
#include <algorithm>
#include <cmath>
#include <limits>

#include "AaxTestSupport.h"
#include "Wrappers/AAXWrapper/Parameters.h"

namespace aaxtest {
namespace {

using Parameters = CFakeTest;

TEST_F(Parameters, IdsNamesAndMasterBypass)
{
    board->config.numParams = 11;
    Register();
    auto instance = NewInstance();
    AAX_IEffectParameters* model = instance->Parameters();

    std::vector<std::string> expected;
    for (int i = 0; i < 11; ++i)
        expected.push_back("ctl" + std::to_string(i));
    expected.push_back("MasterBypassID");
    EXPECT_EQ(instance->ParameterIDs(), expected);

    AAX_CString bypassID;
    ASSERT_EQ(model->GetMasterBypassParameter(&bypassID), AAX_SUCCESS);
    EXPECT_EQ(bypassID.StdString(), "MasterBypassID");
    int32_t index = -1;
    EXPECT_EQ(model->GetParameterIndex("MasterBypassID", &index), AAX_SUCCESS);
    EXPECT_EQ(index, 11);
    EXPECT_EQ(model->GetParameterIndex("ctl11", &index), AAX_ERROR_INVALID_PARAMETER_ID);

    for (int i = 0; i < 11; ++i)
    {
        const AAX_IParameter* p = model->GetParameter(("ctl" + std::to_string(i)).c_str());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(std::string(p->Name()), "Fake " + std::to_string(i));
        EXPECT_EQ(p->GetNumberOfSteps(), 1000u);
        EXPECT_EQ(p->GetType(), AAX_eParameterType_Continuous);
        EXPECT_TRUE(p->Automatable());
        // The default is the effect's value at creation (the fake starts at 0.1 (i + 1)); the
        // value set from it stays within 0..1 (the eleventh's 1.1 is held at 1).
        EXPECT_EQ(p->GetNormalizedDefaultValue(), (double)(0.1f * (float)(i + 1)));
        EXPECT_EQ(p->GetNormalizedValue(), std::min(p->GetNormalizedDefaultValue(), 1.0));
    }
    const AAX_IParameter* bypass = model->GetParameter("MasterBypassID");
    ASSERT_NE(bypass, nullptr);
    EXPECT_STREQ(bypass->Name(), "Master Bypass");
    EXPECT_EQ(bypass->GetNumberOfSteps(), 2u);
    EXPECT_EQ(bypass->GetType(), AAX_eParameterType_Discrete);
    EXPECT_TRUE(bypass->Automatable());
    EXPECT_EQ(bypass->GetNormalizedDefaultValue(), 0.0);
    EXPECT_EQ(instance->Text("MasterBypassID"), "bypass");
    EXPECT_EQ(instance->Set("MasterBypassID", 1), AAX_SUCCESS);
    EXPECT_EQ(instance->Text("MasterBypassID"), "on");
}

TEST_F(Parameters, HostChangesReachTheEffect)
{
    Register();
    auto instance = NewInstance();
    board->Clear();
    const int32_t before = instance->Changes();

    EXPECT_EQ(instance->Set("ctl3", 0.25), AAX_SUCCESS);
    ASSERT_EQ(board->Sets().size(), 1u);
    EXPECT_EQ(board->Sets()[0].index, 3);
    EXPECT_EQ(board->Sets()[0].value, 0.25f);
    EXPECT_EQ(instance->Changes(), before + 1);
    EXPECT_EQ(instance->Value("ctl3"), 0.25);
    EXPECT_EQ(instance->Text("ctl3"), "0.250");

    EXPECT_EQ(instance->Set("MasterBypassID", 1), AAX_SUCCESS);
    EXPECT_EQ(board->Sets().size(), 1u);
    EXPECT_EQ(instance->Changes(), before + 2);

    EXPECT_EQ(instance->Set("ctl4", 0.5), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ(instance->Set("", 0.5), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ(instance->Changes(), before + 2);
}

// An 'elck' chunk holding one parameter's value.
aaxhost::CChunk ElckWith(const std::string& id, double value)
{
    aaxhost::CChunk chunk;
    const int32_t count = 1;
    const char* p = reinterpret_cast<const char*>(&count);
    chunk.data.assign(p, p + sizeof(count));
    chunk.data.push_back((char)id.size());
    chunk.data.insert(chunk.data.end(), id.begin(), id.end());
    p = reinterpret_cast<const char*>(&value);
    chunk.data.insert(chunk.data.end(), p, p + sizeof(value));
    chunk.header.fSize = (int32_t)chunk.data.size();
    return chunk;
}

// A normalized value is 0..1 whether the host sets it or an 'elck' chunk holds it: beyond that
// it is clamped, and NaN leaves the value it had without telling the effect.
TEST_F(Parameters, ValuesFromTheHostOrAChunkStayWithinTheRange)
{
    Register();
    auto instance = NewInstance();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        double given;
        double stored;
    } cases[] = {{0.75, 0.75}, {1.5, 1.0}, {-0.5, 0.0}, {inf, 1.0}, {-inf, 0.0},
                 {std::numeric_limits<double>::quiet_NaN(), 0.25}};
    for (bool fromChunk : {false, true})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.given << (fromChunk ? " from a chunk" : " from the host"));
            instance->Set("ctl1", 0.25);
            board->Clear();
            EXPECT_EQ(fromChunk ? instance->SetChunk(AAX_FourCC('e', 'l', 'c', 'k'), ElckWith("ctl1", c.given))
                                : instance->Set("ctl1", c.given),
                      AAX_SUCCESS);
            EXPECT_EQ(instance->Value("ctl1"), c.stored);
            if (std::isnan(c.given))
                EXPECT_TRUE(board->Sets().empty());
            else
            {
                ASSERT_EQ(board->Sets().size(), 1u);
                EXPECT_EQ(board->Sets()[0].value, (float)c.stored);
            }
        }
    EXPECT_EQ(instance->Set("ctl9", std::numeric_limits<double>::quiet_NaN()), AAX_ERROR_INVALID_PARAMETER_ID);
}

// What initialisation tells the effect and the host.
TEST_F(Parameters, EffectInit)
{
    board->config.initialDelay = 5;
    Register();
    auto instance = host.NewInstance();
    ASSERT_TRUE(instance->Create());
    instance->controller.sampleRate = 96000;
    board->Clear();
    ASSERT_EQ(instance->Initialize(), AAX_SUCCESS);

    std::vector<CFakeCall> calls = board->Calls();
    std::vector<VstInt32> head;
    for (size_t i = 0; i < 5 && i < calls.size(); ++i)
        head.push_back(calls[i].opcode);
    EXPECT_EQ(head, (std::vector<VstInt32>{effOpen, effMainsChanged, effSetSampleRate, effSetBlockSize,
                                          effMainsChanged}));
    EXPECT_EQ(calls[1].value, 0);
    EXPECT_EQ(calls[2].opt, 96000.f);
    EXPECT_EQ(calls[3].value, 1024);
    EXPECT_EQ(calls[4].value, 1);
    EXPECT_EQ(board->CallsOf(effGetParamName).size(), 4u);
    EXPECT_EQ(instance->controller.latencies, std::vector<int32_t>{5});
    // Each value went to the host's automation and came back to the effect unchanged.
    const auto events = instance->automation.Events();
    ASSERT_EQ(events.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(events[(size_t)i].id, "ctl" + std::to_string(i));
        EXPECT_EQ(events[(size_t)i].value, (double)(0.1f * (float)(i + 1)));
        EXPECT_EQ(board->Sets()[(size_t)i].value, 0.1f * (float)(i + 1));
    }
}

// The rate initialisation sends is the rate told: a first block at another rate tells the
// effect that rate, a first block at the same rate tells it nothing.
TEST_F(Parameters, FirstBlockAfterInitialisationKeepsTheRateRight)
{
    Register();
    for (float blockRate : {44100.f, 48000.f})
    {
        SCOPED_TRACE(blockRate);
        auto instance = host.NewInstance();
        ASSERT_TRUE(instance->Create());
        instance->controller.sampleRate = 48000;
        ASSERT_EQ(instance->Initialize(), AAX_SUCCESS);
        board->Clear();
        std::vector<float> in(64, 0.f), out0(64), out1(64);
        instance->Process({in.data(), in.data()}, {out0.data(), out1.data()}, 64, blockRate);
        const auto rates = board->CallsOf(effSetSampleRate);
        if (blockRate == 48000.f)
            EXPECT_TRUE(rates.empty());
        else
        {
            ASSERT_EQ(rates.size(), 1u);
            EXPECT_EQ(rates[0].opt, 44100.f);
        }
    }
}

// An effect that bypasses itself is told once per change and keeps processing; otherwise the
// wrapper passes the audio through and the effect does not run.
TEST_F(Parameters, WhoCarriesOutTheBypass)
{
    ForEachSwitch(&CFakeConfig::canBypass, [&](bool effectCan, CFreshInstance& instance) {
        board->Clear();
        std::vector<float> inL(32, 0.5f), inR(32, -0.5f), outL(32), outR(32);
        auto block = [&] { instance->Process({inL.data(), inR.data()}, {outL.data(), outR.data()}, 32, 48000); };

        instance->Set("MasterBypassID", 1);
        for (int b = 0; b < 3; ++b)
            block();
        instance->Set("MasterBypassID", 0);
        block();
        block();

        const auto bypasses = board->CallsOf(effSetBypass);
        if (effectCan)
        {
            ASSERT_EQ(bypasses.size(), 2u);
            EXPECT_EQ(bypasses[0].value, 1);
            EXPECT_EQ(bypasses[1].value, 0);
            EXPECT_EQ(board->Processes().size(), 5u);
        }
        else
        {
            EXPECT_TRUE(bypasses.empty());
            EXPECT_EQ(board->Processes().size(), 2u);
        }
    });
}

// The display text is the effect's text of the parameter's current value, whatever value the
// host asks about; typed values are not taken.
TEST(DisplayDelegate, ShowsTheEffectsCurrentText)
{
    AEffect effect{};
    effect.dispatcher = [](AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void* ptr, float) -> VstIntPtr {
        if (opcode == effGetParamDisplay)
            std::snprintf(static_cast<char*>(ptr), 24, "text %d", index);
        return 0;
    };
    ROV2OVI_DisplayDelegate<float> delegate(&effect, 7);
    std::unique_ptr<AAX_IDisplayDelegate<float>> copy(delegate.Clone());
    for (float value : {0.f, 0.5f, 1.f, -3.f})
    {
        AAX_CString text;
        EXPECT_TRUE(copy->ValueToString(value, &text));
        EXPECT_EQ(text.StdString(), "text 7");
        AAX_CString shortText;
        EXPECT_TRUE(delegate.ValueToString(value, 2, &shortText));
        EXPECT_EQ(shortText.StdString(), "text 7");
    }
    float value = 0.125f;
    EXPECT_FALSE(delegate.StringToValue(AAX_CString("0.5"), &value));
    EXPECT_EQ(value, 0.125f);
}

}  // namespace
}  // namespace aaxtest

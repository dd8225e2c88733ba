// The effect description: components, context fields, properties, factories and resource, and
// what the registration answers when the host's collection refuses something.
#include "AaxTestSupport.h"

namespace aaxtest {
namespace {

using aaxhost::CField;
using Description = CFakeTest;

// Builds a property value from a four-character literal through AAX_FourCC, so the expected
// property lists below can be written as readable codes; the array reference accepts only a
// literal of exactly four characters plus its terminator.
constexpr AAX_CPropertyValue Code(const char (&c)[5])
{
    return (AAX_CPropertyValue)AAX_FourCC(c[0], c[1], c[2], c[3]);
}

TEST_F(Description, ComponentsFieldsAndProperties)
{
    // The three cases cover two outputs with nothing extra, two outputs with everything, and one
    // output with only an editor, so each flag is seen both on and off.
    const struct
    {
        int outputs;
        bool editor, events, synth;
    } cases[] = {{2, false, false, false}, {2, true, true, true}, {1, true, false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.outputs) + " outputs" + (c.editor ? ", editor" : "") +
                     (c.events ? ", events" : "") + (c.synth ? ", synth" : ""));
        // The board's config is set before registering so that the effect described reflects this
        // case; a fresh host per case keeps earlier registrations out of the collection being
        // checked.
        board->config.numOutputs = c.outputs;
        board->config.editor = c.editor;
        board->config.receivesEvents = c.events;
        board->config.synth = c.synth;
        aaxhost::CHost fresh;
        ASSERT_TRUE(RegisterInto(fresh));
        EXPECT_EQ(fresh.collection.effects[0].first, "com.Fakeworks.VX-Fake.rov2ovi");
        const aaxhost::CEffect& effect = *fresh.Effect();
        EXPECT_EQ(effect.names, std::vector<std::string>{"VX-Fake"});
        // The category depends only on the synth flag.
        EXPECT_EQ(effect.categories, std::vector<uint32_t>{c.synth ? 0x800u : 0x2000u});
        ASSERT_NE(effect.properties, nullptr);
        EXPECT_TRUE(effect.properties->properties.empty());
        EXPECT_NE(effect.ProcPtr(0), nullptr);
        // A second procedure pointer is expected exactly when the case has an editor.
        EXPECT_EQ(effect.ProcPtr(1) != nullptr, c.editor);
        EXPECT_EQ(effect.resources, (std::vector<std::pair<AAX_EResourceType, std::string>>{
                                        {AAX_eResourceType_PageTable, "PageTable.xml"}}));
        EXPECT_EQ(fresh.collection.manufacturerNames, std::vector<std::string>{"Fakeworks"});
        EXPECT_EQ(fresh.collection.packageNames, std::vector<std::string>{"VX-Fake"});
        EXPECT_EQ(fresh.collection.packageVersions, std::vector<uint32_t>{7});

        const struct
        {
            AAX_CPropertyValue in, out;
            const char* native;
            const char* fourCC;
        } stems[] = {{1, 1, "rt11", "VXMN"}, {1, 0x10002, "rt12", "VXMS"}, {0x10002, 0x10002, "rt22", "VXST"}};
        // Two outputs give three components, one output gives a single component.
        ASSERT_EQ(effect.components.size(), c.outputs == 2 ? 3u : 1u);
        for (size_t k = 0; k < effect.components.size(); ++k)
        {
            const aaxhost::CComponent& component = effect.components[k];
            ASSERT_NE(component.process, nullptr);
            std::vector<std::pair<AAX_EProperty, AAX_CPropertyValue>> expected = {
                {AAX_eProperty_ManufacturerID, Code("Tsel")},
                {AAX_eProperty_ProductID, Code("FaKe")},
                {AAX_eProperty_InputStemFormat, stems[k].in},
                {AAX_eProperty_OutputStemFormat, stems[k].out},
                {AAX_eProperty_CanBypass, 1}};
            // The property list is compared as an ordered vector, so UsesClientGUI must be
            // inserted between CanBypass and the plug-in ids, and only when there is no editor.
            if (!c.editor)
                expected.push_back({AAX_eProperty_UsesClientGUI, 1});
            expected.push_back({AAX_eProperty_PlugInID_Native, (AAX_CPropertyValue)AAX_FourCC(
                                                                   stems[k].native[0], stems[k].native[1],
                                                                   stems[k].native[2], stems[k].native[3])});
            expected.push_back({AAX_eProperty_PlugInID_FourCC, (AAX_CPropertyValue)AAX_FourCC(
                                                                   stems[k].fourCC[0], stems[k].fourCC[1],
                                                                   stems[k].fourCC[2], stems[k].fourCC[3])});
            EXPECT_EQ(component.properties->properties, expected) << "component " << k;

            // Every component has eight fields; the first five have fixed kinds whose index equals
            // their position.
            ASSERT_EQ(component.fields.size(), 8u);
            const CField::EKind kinds[] = {CField::kAudioIn, CField::kAudioOut, CField::kBufferLength,
                                           CField::kSampleRate, CField::kClock};
            for (int f = 0; f < 5; ++f)
            {
                EXPECT_EQ(component.fields[(size_t)f].kind, kinds[f]);
                EXPECT_EQ(component.fields[(size_t)f].index, f);
            }
            // Index 5 is taken in both cases: a MIDI input node when events are received,
            // otherwise 4 bytes of private data, so transport and owner stay at 6 and 7.
            const CField& midi = component.fields[5];
            EXPECT_EQ(midi.index, 5);
            if (c.events)
            {
                EXPECT_EQ(midi.kind, CField::kMidiNode);
                EXPECT_EQ(midi.nodeType, AAX_eMIDINodeType_LocalInput);
                EXPECT_EQ(midi.name, "VX-Fake MIDI In");
                EXPECT_EQ(midi.channelMask, 0xFu);
            }
            else
            {
                EXPECT_EQ(midi.kind, CField::kPrivateData);
                EXPECT_EQ(midi.size, 4);
                EXPECT_EQ(midi.options, 0u);
            }
            const CField& transport = component.fields[6];
            EXPECT_EQ(transport.index, 6);
            EXPECT_EQ(transport.kind, CField::kMidiNode);
            EXPECT_EQ(transport.nodeType, AAX_eMIDINodeType_Transport);
            EXPECT_EQ(transport.name, "Transport");
            EXPECT_EQ(transport.channelMask, 0xFFFFu);
            const CField& owner = component.fields[7];
            EXPECT_EQ(owner.index, 7);
            EXPECT_EQ(owner.kind, CField::kPrivateData);
            EXPECT_EQ(owner.size, 32);
            EXPECT_EQ(owner.options, 0u);
        }
        // The description's own effect lived only while it was described.
        EXPECT_EQ(board->LiveEffects(), 0u);
    }
}

// Whatever the collection refuses, the registration answers it, and the collection still gets
// the manufacturer, package name and version.
TEST_F(Description, RefusalsAreAnswered)
{
    // Each flag makes the collection refuse one object, and expected is what Register must return:
    // a missing descriptor or effect property map gives AAX_ERROR_NULL_OBJECT, an AddEffect
    // failure comes back unchanged (-20099 in, -20099 out), and a missing component property map
    // still succeeds.
    const struct
    {
        const char* what;
        bool descriptor, component, effectMap, componentMap;
        AAX_Result addEffect;
        AAX_Result expected;
    } cases[] = {
        {"no effect descriptor", true, false, false, false, AAX_SUCCESS, AAX_ERROR_NULL_OBJECT},
        {"no component descriptor", false, true, false, false, AAX_SUCCESS, AAX_ERROR_NULL_OBJECT},
        {"no effect property map", false, false, true, false, AAX_SUCCESS, AAX_ERROR_NULL_OBJECT},
        {"AddEffect fails", false, false, false, false, -20099, -20099},
        {"no component property map", false, false, false, true, AAX_SUCCESS, AAX_SUCCESS},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        aaxhost::CHost fresh;
        // Load is done without registering so the refusal flags are in place before Register runs.
        ASSERT_TRUE(fresh.Load(WrapperPath("AAX-Fake")));
        fresh.collection.failDescriptor = c.descriptor;
        fresh.collection.failComponentDescriptor = c.component;
        fresh.collection.failEffectPropertyMap = c.effectMap;
        fresh.collection.failComponentPropertyMap = c.componentMap;
        fresh.collection.addEffectResult = c.addEffect;
        EXPECT_EQ(fresh.Register(), c.expected);
        EXPECT_EQ(fresh.collection.manufacturerNames, std::vector<std::string>{"Fakeworks"});
        EXPECT_EQ(fresh.collection.packageNames, std::vector<std::string>{"VX-Fake"});
        EXPECT_EQ(fresh.collection.packageVersions, std::vector<uint32_t>{7});
        // No effect may stay alive after a refused registration either.
        EXPECT_EQ(board->LiveEffects(), 0u);
        // When only the component property map is refused, the effect is still added, but none of
        // its components gets a process procedure.
        if (c.componentMap)
        {
            ASSERT_NE(fresh.Effect(), nullptr);
            for (const auto& component : fresh.Effect()->components)
                EXPECT_EQ(component.process, nullptr);
        }
    }
}

TEST_F(Description, OtherExports)
{
    Register();
    EXPECT_EQ(host.SDKVersion(), AAX_INTERFACE_VERSION);
    // A null registerComponent call is accepted as success.
    EXPECT_EQ(host.exports.registerComponent(nullptr, 0), AAX_SUCCESS);
    // The pointer starts out holding its own address, a value that is not null, so the next check
    // can show that the failing call wrote null into it.
    void* factory = &factory;
    EXPECT_EQ(host.exports.getClassFactory(nullptr, 0, IID_IACFUnknown, &factory), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(factory, nullptr);
    EXPECT_EQ(host.exports.registerPlugin(nullptr, nullptr), AAX_ERROR_NULL_OBJECT);
    // CanUnloadNow is expected to report 0 with no instance alive and 1 while one exists.
    EXPECT_EQ(host.CanUnloadNow(), 0);
    {
        auto instance = NewInstance();
        EXPECT_EQ(host.CanUnloadNow(), 1);
    }
    EXPECT_EQ(host.CanUnloadNow(), 0);
    // Shutdown comes last, after every instance is gone, and must succeed.
    EXPECT_EQ(host.Shutdown(), AAX_SUCCESS);
}

}  // namespace
}  // namespace aaxtest

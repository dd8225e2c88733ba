// The wrapper's exporters: the ".tfx" settings files and "PageTable.xml", byte for byte, from
// VX-Comp's bundle and from a small effect made here. They write into the working folder, so
// each test runs in a folder of its own and puts the working folder back (ctest runs each test
// in its own process besides).
#include <gtest/gtest.h>

#include <unistd.h>
#include <xmmintrin.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/vst2/AEffect.h"
#include "Wrappers/AAXWrapper/Exporters.h"
#include "tests/support/TempFolder.h"
#include "tools/vsthost/VstHost.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Reading the whole file byte for byte lets the tests compare against exact expected bytes; a file
// that cannot be opened yields an empty vector, so the comparison fails instead of throwing.
Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Append(Bytes& b, const std::string& text)
{
    b.insert(b.end(), text.begin(), text.end());
}

void AppendBigEndian32(Bytes& b, uint32_t v)
{
    // Most significant byte first, so 0x01020304 is appended as 01 02 03 04 whatever the machine's
    // own byte order.
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(uint8_t(v >> shift));
}

void AppendBigEndianDouble(Bytes& b, double v)
{
    uint64_t bits;
    // memcpy takes the double's 64-bit IEEE pattern without breaking aliasing rules; the high word
    // is written first, so the whole double ends up big-endian.
    std::memcpy(&bits, &v, 8);
    AppendBigEndian32(b, uint32_t(bits >> 32));
    AppendBigEndian32(b, uint32_t(bits));
}

// Block 1 of a settings file, from the file layout: header, then name, two zeros, value.
Bytes ParameterBlock(uint32_t id, const std::vector<float>& values)
{
    Bytes b;
    // This placeholder is patched at the end, once the block's size is known.
    AppendBigEndian32(b, 0);  // length, set below
    AppendBigEndian32(b, 0xFFFFFFFFu);
    Append(b, "VstP");
    AppendBigEndian32(b, id);
    Append(b, "RTST");
    Append(b, "elck");
    // The header is 4 + 4 + 4 + 4 + 4 + 4 + 32 + 4 = 60 bytes once the flag word below is added.
    b.resize(b.size() + 32, 0);
    AppendBigEndian32(b, 0x01010101u);
    // Each entry is the name, two zero bytes and an 8-byte double: 16 bytes for indexes 0 to 9
    // ("d_ctl7" is 6 characters), and 17 bytes from index 10 on.
    for (size_t i = 0; i < values.size(); ++i)
    {
        Append(b, "d_ctl" + std::to_string(i));
        b.resize(b.size() + 2, 0);
        AppendBigEndianDouble(b, values[i]);
    }
    // The stored length counts the whole block, including its own four bytes.
    const uint32_t length = uint32_t(b.size());
    for (int k = 0; k < 4; ++k)
        b[k] = uint8_t(length >> (24 - 8 * k));
    return b;
}

std::string FourChars(uint32_t id)
{
    // Bytes are taken high first, so an id built from 'V','X','C','P' gives "VXCP".
    return {char(id >> 24), char(id >> 16), char(id >> 8), char(id)};
}

// The page table's text, line by line from its layout, for the given names and product string.
std::string PageTable(const std::string& prodId, const std::vector<std::string>& names, const std::string& product)
{
    // The same id attributes go into both the Plugin and the PluginID elements.
    const std::string ids = "manID='VstP' prodID='" + prodId + "' plugID='RTST'";
    std::string t = "<?xml version='1.0' encoding='US-ASCII' standalone='yes'?>\r\n"
                    "<PageTables vers='0.0.0.2'>\r\n"
                    "\t<PageTableLayouts>\r\n"
                    "\t\t<Plugin " + ids + ">\r\n\t\t\t<Desc> </Desc>\r\n\t\t\t<Layout>PageTable 1</Layout>\r\n"
                    "\t\t</Plugin>\r\n"
                    "\t\t<PTLayout name='PageTable 1'>\r\n"
                    "\t\t\t<PageTable type='PgTL' pgsz='1'>\r\n";
    // Pages are numbered from 1, and Master Bypass takes the page after the last name, so 16 names
    // put it on page 17; every line ends in CRLF.
    for (size_t i = 0; i < names.size(); ++i)
        t += "\t\t\t\t<Page num='" + std::to_string(i + 1) + "'><ID>" + names[i] + "</ID></Page>\r\n";
    t += "\t\t\t\t<Page num='" + std::to_string(names.size() + 1) + "'><ID>Master Bypass</ID></Page>\r\n"
         "\t\t\t</PageTable>\r\n"
         "\t\t</PTLayout>\r\n"
         "\t</PageTableLayouts>\r\n"
         "\t<ControlNamesVariations></ControlNamesVariations>\r\n"
         "\t<Editor vers='1.0.0.2'>\r\n"
         "\t\t<PluginList>\r\n\t\t\t<RTAS>\r\n"
         "\t\t\t\t<PluginID " + ids + ">\r\n\t\t\t\t\t<MenuStr>RTAS: " + product + "</MenuStr>\r\n"
         "\t\t\t\t</PluginID>\r\n"
         "\t\t\t</RTAS>\r\n\t\t</PluginList>\r\n"
         "\t\t<DiscCtrls>\r\n\t\t\t<CtrlID>Master Bypass</CtrlID>\r\n\t\t</DiscCtrls>\r\n"
         "\t</Editor>\r\n"
         "</PageTables>\r\n";
    return t;
}

// A small effect: programs and parameters with names a test chooses, no chunks.
struct CNamedEffect
{
    // The effect's object points back at this struct, so Dispatch can reach the names; the struct
    // must not move once Get has been handed out.
    AEffect effect{};
    std::vector<std::string> programs;
    std::vector<std::string> parameters;
    std::string product;
    // This is the program chosen by effSetProgram; effGetProgramName answers with this program's
    // name and ignores its index argument.
    int current = 0;
    // When false, put writes no terminator, and whatever bytes follow the name in the caller's
    // buffer stay as they were.
    bool terminateNames = true;

    CNamedEffect()
    {
        effect.magic = kEffectMagic;
        effect.object = this;
        effect.dispatcher = Dispatch;
        // Parameter i reads as 0.125 i (index 4 gives 0.5), so the tests can rebuild the expected
        // values without asking the effect.
        effect.getParameter = [](AEffect*, VstInt32 i) { return 0.125f * float(i); };
        // The '&' and '<' in this id make the prodID text need escaping in the page table.
        effect.uniqueID = VstFourCC('T', '&', '<', 'x');
    }
    // The counts are refreshed from the vectors on each call, so a test may change the names
    // between exports.
    AEffect* Get()
    {
        effect.numPrograms = (VstInt32)programs.size();
        effect.numParams = (VstInt32)parameters.size();
        return &effect;
    }
    static VstIntPtr Dispatch(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float)
    {
        auto* self = static_cast<CNamedEffect*>(e->object);
        auto put = [&](const std::string& text) {
            std::memcpy(ptr, text.data(), text.size());
            if (self->terminateNames)
                static_cast<char*>(ptr)[text.size()] = '\0';
        };
        switch (opcode)
        {
        case effSetProgram: self->current = (int)value; return 0;
        case effGetProgramName: put(self->programs[(size_t)self->current]); return 0;
        case effGetParamName: put(self->parameters[(size_t)index]); return 0;
        // Only the product string reports success; the other name requests return 0.
        case effGetProductString: put(self->product); return 1;
        default: return 0;
        }
    }
};

class Exporters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The working folder is saved first and then replaced by the test's own folder, because
        // the exporters write relative to it.
        ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    }
    void TearDown() override
    {
        EXPECT_EQ(chdir(previous), 0);
        // The SSE control word saved when the fixture was built is put back, so a change made
        // during a test cannot leak into the next one.
        _mm_setcsr(mxcsr);
    }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives no order, so the names are sorted before they are compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    // This is read in the member initialiser, so it is taken before SetUp runs anything.
    const unsigned mxcsr = _mm_getcsr();
    CTempFolder folder;
    char previous[PATH_MAX] = {};
};

}  // namespace

TEST_F(Exporters, CompSettingsFileHoldsItsParametersThenItsBankChunk)
{
    CVstHost host;
    ASSERT_TRUE(host.Load(std::string(VX_BUNDLE_DIR) + "/VX-Comp.bundle"));
    host.SetParameter(4, 0.25f);
    host.SetParameter(9, 0.f);
    const uint32_t id = (uint32_t)host.Effect()->uniqueID;
    ASSERT_EQ(FourChars(id), "VXCP");

    // The two parameter changes above make the exported values differ from the defaults.
    convert_presets(host.Effect());

    std::vector<float> values;
    for (int i = 0; i < host.NumParameters(); ++i)
        values.push_back(host.GetParameter(i));
    Bytes expected = ParameterBlock(id, values);
    ASSERT_EQ(expected.size(), 322u);  // 60 + 10 x 16 + 6 x 17
    std::vector<uint8_t> chunk;
    host.GetChunk(chunk, false);
    // Block 2's length counts its 56-byte header (six 4-byte words and 32 zeros) as well as the
    // chunk; a 3010-byte file therefore holds a 2632-byte chunk after the 322-byte block 1.
    AppendBigEndian32(expected, uint32_t(56 + chunk.size()));
    AppendBigEndian32(expected, 0);
    Append(expected, "VstP");
    AppendBigEndian32(expected, id);
    Append(expected, "RTST");
    AppendBigEndian32(expected, id);
    expected.resize(expected.size() + 32, 0);
    expected.insert(expected.end(), chunk.begin(), chunk.end());

    // With one file expected, it is named after the current program and given the number 1.
    const std::string name = "1 - " + host.ProgramName() + ".tfx";
    EXPECT_EQ(Files(), (std::vector<std::string>{name}));
    const Bytes file = ReadAll(name);
    EXPECT_EQ(file.size(), 3010u);
    EXPECT_EQ(file, expected);
}

TEST_F(Exporters, CompPageTable)
{
    CVstHost host;
    ASSERT_TRUE(host.Load(std::string(VX_BUNDLE_DIR) + "/VX-Comp.bundle"));
    std::vector<std::string> names;
    for (int i = 0; i < host.NumParameters(); ++i)
        names.push_back(host.ParameterName(i));
    ASSERT_EQ(names.size(), 16u);
    EXPECT_EQ(names[4], "Threshold");

    // The table is written as "PageTable.xml" in the working folder, which here is the test's own
    // folder.
    build_pagetable(host.Effect());

    const Bytes file = ReadAll("PageTable.xml");
    EXPECT_EQ(std::string(file.begin(), file.end()), PageTable("VXCP", names, "VX-Comp"));
}

TEST_F(Exporters, SettingsFileNamesAndEffectsWithoutChunks)
{
    CNamedEffect named;
    // The slash in "A/B" appears as "-" in the file name, and the 255-character name checks the
    // length cut.
    named.programs = {"A/B", "Warm Bus", std::string(255, 'n')};
    named.parameters.assign(12, "p");
    convert_presets(named.Get());

    // The longest name is cut so that the path, suffix included, fits 255 characters.
    const std::string longName = "3 - " + std::string(255 - 2 - 4 - 4, 'n') + ".tfx";
    EXPECT_EQ(Files(), (std::vector<std::string>{"1 - A-B.tfx", "2 - Warm Bus.tfx", longName}));
    std::vector<float> values;
    for (int i = 0; i < 12; ++i)
        values.push_back(0.125f * float(i));
    for (const std::string& name : Files())
        EXPECT_EQ(ReadAll(name), ParameterBlock(named.effect.uniqueID, values)) << name;
    EXPECT_EQ(ReadAll("1 - A-B.tfx").size(), 60u + 10 * 16 + 2 * 17);
    EXPECT_EQ(named.current, 2);  // left on the last program

    // Names the effect leaves unterminated end where it wrote; a second export overwrites.
    named.terminateNames = false;
    named.programs = {"Short", "Warm Bus", "Z"};
    // New values make the overwritten file's content show that the second export replaced the
    // first.
    named.effect.getParameter = [](AEffect*, VstInt32) { return 1.f; };
    convert_presets(named.Get());
    EXPECT_TRUE(fs::exists("1 - Short.tfx"));
    EXPECT_TRUE(fs::exists("3 - Z.tfx"));
    // The file now holds twelve 1.0 values, not the 0.125 i of the first export.
    EXPECT_EQ(ReadAll("2 - Warm Bus.tfx"), ParameterBlock(named.effect.uniqueID, std::vector<float>(12, 1.f)));
}

// Names from an effect are escaped; what the table itself writes is not.
TEST_F(Exporters, PageTableEscapesTheEffectsTexts)
{
    CNamedEffect named;
    named.parameters = {"A&B", "<Gain>", "it's", "\"Q\"", "Plain"};
    // The product string gets the same escaping as the parameter names, and the id 'T&<x' becomes
    // T&amp;&lt;x.
    named.product = "R&D's <FX>";
    build_pagetable(named.Get());
    const Bytes file = ReadAll("PageTable.xml");
    EXPECT_EQ(std::string(file.begin(), file.end()),
              PageTable("T&amp;&lt;x", {"A&amp;B", "&lt;Gain&gt;", "it&apos;s", "&quot;Q&quot;", "Plain"},
                        "R&amp;D&apos;s &lt;FX&gt;"));
}

/*
 * Writes developer files for an opened VST2 effect into the current working folder.
 * convert_presets selects each program in turn and writes one .tfx file: a parameter block whose
 * first four bytes are patched with its length once it is complete, then, when the effect sets
 * effFlagsProgramChunks, a block holding the effect's chunk, patched the same way. build_pagetable
 * asks the effect for its product and parameter names, escapes them for XML and prints them into a
 * fixed layout. Every number goes out big-endian.
 */
#include "Exporters.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Platform/vst2/AEffect.h"

namespace {

constexpr size_t PATH_BUFFER = 256;
constexpr size_t PROGRAM_NAME_BUFFER = 256;
constexpr size_t PARAM_NAME_BUFFER = 32;
constexpr size_t PRODUCT_BUFFER = 80;
const char* const TFX_SUFFIX = ".tfx";

// Most significant byte first, whatever the machine's byte order: 0x12345678 is written as 12 34
// 56 78.
void PutBigEndian32(FILE* file, uint32_t v)
{
    const unsigned char bytes[4] = {(unsigned char)(v >> 24), (unsigned char)(v >> 16), (unsigned char)(v >> 8),
                                    (unsigned char)v};
    std::fwrite(bytes, 1, 4, file);
}

// The IEEE bit pattern, high word first; memcpy reads the bits without breaking aliasing rules.
// 1.0 is written as 3F F0 00 00 00 00 00 00.
void PutBigEndianDouble(FILE* file, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    PutBigEndian32(file, (uint32_t)(bits >> 32));
    PutBigEndian32(file, (uint32_t)bits);
}

void PutText(FILE* file, const char* text)
{
    std::fwrite(text, 1, std::strlen(text), file);
}

void PutZeros(FILE* file, size_t count)
{
    static const unsigned char zeros[32] = {};
    // Writes in pieces of at most 32 bytes from one static zero array: 40 zeros go out as 32, then
    // 8.
    for (; count > 0; count -= std::min(count, sizeof(zeros)))
        std::fwrite(zeros, 1, std::min(count, sizeof(zeros)), file);
}

// Asks the effect for a text into a zeroed buffer and keeps it terminated, whatever the effect
// wrote there.
std::string AskText(AEffect* effect, VstInt32 opcode, VstInt32 index, char* buffer, size_t size)
{
    std::memset(buffer, 0, size);
    effect->dispatcher(effect, opcode, index, 0, buffer, 0.f);
    buffer[size - 1] = '\0';
    return buffer;
}

// "./<number> - <name>.tfx" in the path buffer: the name is cut (never inside a UTF-8 sequence)
// so that the whole path, suffix included, fits.
std::string SettingsFileName(int number, std::string name)
{
    // Slashes become dashes, so a program name never leads into a subfolder.
    for (char& c : name)
        if (c == '/')
            c = '-';
    const std::string prefix = "./" + std::to_string(number) + " - ";
    // The 1 leaves room for the terminator of a 256-byte path. For program 12 the prefix "./12 - "
    // is 7 bytes, so the name keeps at most 256 - 1 - 7 - 4 = 244 bytes.
    const size_t room = PATH_BUFFER - 1 - prefix.size() - std::strlen(TFX_SUFFIX);
    if (name.size() > room)
    {
        size_t n = room;
        // If the first byte cut off continues a UTF-8 sequence, steps back to that sequence's lead
        // byte, so the resize drops the whole character.
        while (n > 0 && ((unsigned char)name[n] & 0xC0) == 0x80)
            --n;
        name.resize(n);
    }
    return prefix + name + TFX_SUFFIX;
}

// Block 1 header: length placeholder, FF FF FF FF, "VstP", id, "RTST", "elck", 32 zeros, 01 01 01 01.
void WriteParameterBlock(FILE* file, AEffect* effect)
{
    PutText(file, "0000");
    PutBigEndian32(file, 0xFFFFFFFFu);
    PutText(file, "VstP");
    PutBigEndian32(file, (uint32_t)effect->uniqueID);
    PutText(file, "RTST");
    PutText(file, "elck");
    PutZeros(file, 32);
    PutBigEndian32(file, 0x01010101u);
    // After the 60 header bytes, each parameter takes its name "d_ctl<i>", two zeros and its value
    // as a double: 16 bytes for indices 0 to 9, so two parameters make a 92-byte block.
    for (VstInt32 i = 0; i < effect->numParams; ++i)
    {
        const std::string name = "d_ctl" + std::to_string(i);
        std::fwrite(name.data(), 1, name.size(), file);
        PutZeros(file, 2);
        PutBigEndianDouble(file, (double)effect->getParameter(effect, i));
    }
}

void WriteChunkBlock(FILE* file, AEffect* effect, long start)
{
    // The four bytes at start are skipped and receive the block's length last.
    std::fseek(file, start + 4, SEEK_SET);
    PutZeros(file, 4);
    PutText(file, "VstP");
    PutBigEndian32(file, (uint32_t)effect->uniqueID);
    PutText(file, "RTST");
    PutBigEndian32(file, (uint32_t)effect->uniqueID);
    PutZeros(file, 32);
    void* chunk = nullptr;
    // The effect hands out a pointer to its own chunk and returns its size; with no data or a size
    // of zero or less, only the 56-byte header is written.
    const VstIntPtr size = effect->dispatcher(effect, effGetChunk, 0, 0, &chunk, 0.f);
    if (chunk && size > 0)
        std::fwrite(chunk, 1, (size_t)size, file);
    // The length counts from start, its own four bytes included.
    const long end = std::ftell(file);
    std::fseek(file, start, SEEK_SET);
    PutBigEndian32(file, (uint32_t)(end - start));
}

// The five characters XML gives meaning to, as entities; every other byte as it is.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += "&apos;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    return out;
}

void PutFormatted(FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
void PutFormatted(FILE* file, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
}

}  // namespace

// A null effect writes nothing; a file that cannot be opened skips only that program. File numbers
// start at 1.
void convert_presets(AEffect* effect)
{
    if (!effect)
        return;
    for (VstInt32 p = 0; p < effect->numPrograms; ++p)
    {
        // Selecting the program first makes its name, values and chunk the ones written.
        effect->dispatcher(effect, effSetProgram, 0, p, nullptr, 0.f);
        char name[PROGRAM_NAME_BUFFER];
        const std::string path = SettingsFileName(p + 1, AskText(effect, effGetProgramName, 0, name, sizeof(name)));
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file)
            continue;
        WriteParameterBlock(file, effect);
        // Block 1 starts at offset 0, so its end is its length, which replaces the "0000"
        // placeholder.
        const long blockEnd = std::ftell(file);
        std::fseek(file, 0, SEEK_SET);
        PutBigEndian32(file, (uint32_t)blockEnd);
        if (effect->flags & effFlagsProgramChunks)
            WriteChunkBlock(file, effect, blockEnd);
        std::fclose(file);
    }
}

void build_pagetable(AEffect* effect)
{
    if (!effect)
        return;
    char product[PRODUCT_BUFFER];
    const std::string productString = Escaped(AskText(effect, effGetProductString, 0, product, sizeof(product)));
    const uint32_t id = (uint32_t)effect->uniqueID;
    // The unique id's four bytes as characters, high byte first: 0x41424344 gives "ABCD". Escaped,
    // since any byte may be one XML reserves.
    const char idText[5] = {(char)(id >> 24), (char)(id >> 16), (char)(id >> 8), (char)id, '\0'};
    const std::string manId = "VstP", prodId = Escaped(idText), plugId = "RTST";

    FILE* file = std::fopen("PageTable.xml", "wb");
    if (!file)
        return;
    PutText(file, "<?xml version='1.0' encoding='US-ASCII' standalone='yes'?>\r\n");
    PutText(file, "<PageTables vers='0.0.0.2'>\r\n");
    PutText(file, "\t<PageTableLayouts>\r\n");
    PutFormatted(file,
                 "\t\t<Plugin manID='%s' prodID='%s' plugID='%s'>\r\n\t\t\t<Desc> </Desc>\r\n"
                 "\t\t\t<Layout>PageTable 1</Layout>\r\n\t\t</Plugin>\r\n",
                 manId.c_str(), prodId.c_str(), plugId.c_str());
    PutText(file, "\t\t<PTLayout name='PageTable 1'>\r\n");
    PutText(file, "\t\t\t<PageTable type='PgTL' pgsz='1'>\r\n");
    // A negative parameter count counts as none, leaving only the bypass page.
    const VstInt32 count = effect->numParams > 0 ? effect->numParams : 0;
    for (VstInt32 i = 0; i < count; ++i)
    {
        char name[PARAM_NAME_BUFFER];
        const std::string text = Escaped(AskText(effect, effGetParamName, i, name, sizeof(name)));
        PutFormatted(file, "\t\t\t\t<Page num='%d'><ID>%s</ID></Page>\r\n", (int)i + 1, text.c_str());
    }
    // The bypass takes the page after the last parameter: with three parameters, pages 1 to 3 and
    // the bypass on page 4.
    PutFormatted(file, "\t\t\t\t<Page num='%d'><ID>Master Bypass</ID></Page>\r\n", (int)count + 1);
    PutText(file, "\t\t\t</PageTable>\r\n");
    PutText(file, "\t\t</PTLayout>\r\n");
    PutText(file, "\t</PageTableLayouts>\r\n");
    PutText(file, "\t<ControlNamesVariations></ControlNamesVariations>\r\n");
    PutText(file, "\t<Editor vers='1.0.0.2'>\r\n");
    PutText(file, "\t\t<PluginList>\r\n\t\t\t<RTAS>\r\n");
    PutFormatted(file,
                 "\t\t\t\t<PluginID manID='%s' prodID='%s' plugID='%s'>\r\n\t\t\t\t\t<MenuStr>RTAS: %s</MenuStr>\r\n"
                 "\t\t\t\t</PluginID>\r\n",
                 manId.c_str(), prodId.c_str(), plugId.c_str(), productString.c_str());
    PutText(file, "\t\t\t</RTAS>\r\n\t\t</PluginList>\r\n");
    PutText(file, "\t\t<DiscCtrls>\r\n\t\t\t<CtrlID>Master Bypass</CtrlID>\r\n\t\t</DiscCtrls>\r\n");
    PutText(file, "\t</Editor>\r\n");
    PutText(file, "</PageTables>\r\n");
    std::fclose(file);
}

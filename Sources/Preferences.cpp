#include "Preferences.h"

#include <cstdio>
#include <cstring>

#include "Platform/os/SupportFolder.h"
#include "PlexSDK/ProductSetting.h"
#include "PlexSDK/utilities/FileUtils.h"

namespace {

constexpr size_t MAX_TEXT = 2047;

bool ReadUint32(FILE* f, uint32_t& value)
{
    unsigned char b[4];
    if (fread(b, 1, 4, f) != 4)
        return false;
    value = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
            static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    return true;
}

void PutUint32(std::string& out, uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<char>(value >> (8 * k)));
}

// A flag is one byte on file; any nonzero byte is on.
void ReadFlag(FILE* f, bool& flag)
{
    unsigned char b = 0;
    if (fread(&b, 1, 1, f) == 1)
        flag = b != 0;
}

}  // namespace

CPreferences::CPreferences(CBaseEffect* /*effect*/)
    : path(os::SupportFolderRoot() + FILE_SLASH + VENDOR_NAME + FILE_SLASH + CurrentProduct().name +
           FILE_SLASH + "Prefs.txt")
{
    Load();
}

CPreferences::~CPreferences() = default;

void CPreferences::Load()
{
    FILE* f = FileUtils::OpenRegularFile(path.c_str());
    if (!f)
        return;
    uint32_t signature = 0;  // not compared: older files are read all the same
    if (ReadUint32(f, signature))
    {
        uint32_t length = 0;
        if (ReadUint32(f, length) && length > 0)
        {
            char buffer[MAX_TEXT + 1] = {};
            size_t wanted = length > MAX_TEXT ? MAX_TEXT : length;
            size_t got = fread(buffer, 1, wanted, f);
            text.assign(buffer, strnlen(buffer, got));
            // The flags follow the whole text, however much of it was kept.
            if (length > MAX_TEXT)
                fseek(f, static_cast<long>(length - MAX_TEXT), SEEK_CUR);
        }
    }
    ReadFlag(f, mouseWheel);
    ReadFlag(f, secondFlag);
    ReadFlag(f, linearKnobMode);
    fclose(f);
}

void CPreferences::Save()
{
    std::string bytes;
    PutUint32(bytes, PREF_FILE_SIGNATURE);
    PutUint32(bytes, static_cast<uint32_t>(text.size()));
    bytes += text;
    for (bool flag : {mouseWheel, secondFlag, linearKnobMode})
        bytes.push_back(flag ? 1 : 0);
    FileUtils::WriteWholeFile(path.c_str(), bytes.data(), bytes.size());
}

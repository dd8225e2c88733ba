/*
 * Reads and writes the preferences file. It holds a little-endian 32-bit signature and text
 * length, then the text bytes, then one byte for each of the three flags. Load runs from the
 * constructor, and any part that cannot be read keeps the value already held.
 */
#include "Preferences.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Platform/os/SupportFolder.h"
#include "PlexSDK/ProductSetting.h"
#include "PlexSDK/utilities/FileUtils.h"
#include "PlexSDK/utilities/LittleEndian.h"

namespace {

constexpr size_t MAX_TEXT = 2047;

bool ReadUint32(FILE* f, uint32_t& value)
{
    uint8_t b[4];
    if (fread(b, 1, 4, f) != 4)
        return false;
    value = static_cast<uint32_t>(LittleEndian::GetInt32(b));
    return true;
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
            // Zero-filled and one byte longer than MAX_TEXT; strnlen ends the text at the first
            // zero byte or after the bytes actually read.
            char buffer[MAX_TEXT + 1] = {};
            size_t wanted = length > MAX_TEXT ? MAX_TEXT : length;
            size_t got = fread(buffer, 1, wanted, f);
            text.assign(buffer, strnlen(buffer, got));
            // The flags follow the whole text, however much of it was kept.
            if (length > MAX_TEXT)
                fseek(f, static_cast<long>(length - MAX_TEXT), SEEK_CUR);
        }
    }
    // The flags are read in the same order Save writes them.
    ReadFlag(f, mouseWheel);
    ReadFlag(f, secondFlag);
    ReadFlag(f, linearKnobMode);
    fclose(f);
}

void CPreferences::Save()
{
    std::vector<uint8_t> bytes(8);
    LittleEndian::PutInt32(bytes.data(), static_cast<int32_t>(PREF_FILE_SIGNATURE));
    // The full length and text are written, so a text longer than 2047 bytes comes back cut to its
    // first 2047 bytes on the next Load.
    LittleEndian::PutInt32(bytes.data() + 4, static_cast<int32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    for (bool flag : {mouseWheel, secondFlag, linearKnobMode})
        bytes.push_back(flag ? 1 : 0);
    FileUtils::WriteWholeFile(path.c_str(), bytes.data(), bytes.size());
}

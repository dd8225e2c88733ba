/*
 * Finds the user's home, data and desktop folders from XDG environment variables, the password
 * database and user-dirs.dirs, accepting only absolute paths. The default folder service sits in
 * an atomic pointer that SetUserFolders swaps.
 */
#include "UserFolders.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace os {
namespace {

bool IsAbsolute(const char* path)
{
    return path && path[0] == '/';
}

std::string HomeFolder()
{
    const char* home = getenv("HOME");
    if (IsAbsolute(home))
        return home;
    passwd entry{};
    passwd* found = nullptr;
    // If the entry does not fit this buffer, getpwuid_r fails and the home falls back to "/".
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof(buffer), &found) == 0 && found &&
        IsAbsolute(found->pw_dir))
        return found->pw_dir;
    return "/";
}

// XDG_DESKTOP_DIR="$HOME/Desktop" or an absolute path in quotes; anything else is ignored.
std::string DesktopFromUserDirs(const std::string& home)
{
    const char* config = getenv("XDG_CONFIG_HOME");
    std::string file = (IsAbsolute(config) ? std::string(config) : home + "/.config") +
                       "/user-dirs.dirs";
    FILE* f = fopen(file.c_str(), "r");
    if (!f)
        return std::string();
    std::string result;
    const char key[] = "XDG_DESKTOP_DIR=\"";
    char line[4096];
    while (fgets(line, sizeof(line), f))
    {
        // The key must open the line, so indented or commented entries are skipped; a later match
        // overrides an earlier one.
        if (strncmp(line, key, sizeof(key) - 1) != 0)
            continue;
        std::string value(line + sizeof(key) - 1);
        size_t quote = value.find('"');
        if (quote == std::string::npos)
            continue;
        value.resize(quote);
        // With home /home/a, "$HOME/Bureau" gives /home/a/Bureau, while "$HOMEX" and relative
        // values are ignored.
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
            result = home + value.substr(5);
        else if (IsAbsolute(value.c_str()))
            result = value;
    }
    fclose(f);
    return result;
}

class CXdgUserFolders : public IUserFolders
{
public:
    std::string LibraryFolder() override { return XdgDataHome(); }

    std::string DesktopFolder() override
    {
        std::string home = HomeFolder();
        std::string desktop = DesktopFromUserDirs(home);
        // A missing file or one with no valid line falls back to home/Desktop.
        return desktop.empty() ? home + "/Desktop" : desktop;
    }
};

CXdgUserFolders g_default;
std::atomic<IUserFolders*> g_current{&g_default};

}  // namespace

std::string XdgDataHome()
{
    const char* data = getenv("XDG_DATA_HOME");
    if (IsAbsolute(data))
        return data;
    return HomeFolder() + "/.local/share";
}

IUserFolders& UserFolders()
{
    return *g_current.load();
}

IUserFolders* SetUserFolders(IUserFolders* folders)
{
    // Null restores the XDG default; the previous implementation is returned.
    return g_current.exchange(folders ? folders : &g_default);
}

}  // namespace os

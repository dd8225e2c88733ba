// The user's own folders. Linux has no Library folder; its counterpart is the XDG data folder
// ($XDG_DATA_HOME, else ~/.local/share). The Desktop is XDG_DESKTOP_DIR from
// ~/.config/user-dirs.dirs (as xdg-user-dir reads it), else ~/Desktop.
#pragma once

#include <string>

namespace os {

class IUserFolders
{
public:
    virtual ~IUserFolders() = default;
    virtual std::string LibraryFolder() = 0;
    virtual std::string DesktopFolder() = 0;
};

IUserFolders& UserFolders();

// $XDG_DATA_HOME when it is absolute, else ~/.local/share: the default Library folder and the
// support-folder root.
std::string XdgDataHome();

// Installs an implementation (null: the default) and answers the one it replaces.
IUserFolders* SetUserFolders(IUserFolders* folders);

}  // namespace os

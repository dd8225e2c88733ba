/*
 * Scans the preset folder with POSIX directory calls. Top-level entries that are real folders and
 * do not start with a dot become categories. In each category, files whose names contain the
 * extension become presets.
 */
#include "BasePresetManager.h"

#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileUtils.h"

namespace {

// A folder entry of `parent` opened as a folder, never through a link.
DIR* OpenSubfolder(DIR* parent, const char* name)
{
    // O_NOFOLLOW together with O_DIRECTORY makes the open fail on a link, so such a category is
    // skipped. The descriptor is closed here only when fdopendir fails; otherwise closedir
    // releases it.
    const int fd = openat(dirfd(parent), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    DIR* folder = fdopendir(fd);
    if (!folder)
        close(fd);
    return folder;
}

bool IsFolder(DIR* parent, const dirent* entry)
{
    // Some file systems report DT_UNKNOWN, and then fstatat decides without following links.
    if (entry->d_type != DT_UNKNOWN)
        return entry->d_type == DT_DIR;
    struct stat st;
    return fstatat(dirfd(parent), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void CBasePresetManager::RebuildPresetVector(const char* folder, const char* extension)
{
    presets.clear();
    categories.clear();
    const std::string root = folder ? folder : "";
    const std::string ext = extension ? extension : "";
    DIR* top = opendir(root.c_str());
    if (!top)
        return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(top))
        if (entry->d_name[0] != '.' && IsFolder(top, entry))
            names.push_back(entry->d_name);
    // Every category exists before a preset points at one.
    categories.reserve(names.size());
    for (const std::string& name : names)
        categories.push_back({name});

    for (CPresetCategory& category : categories)
    {
        DIR* files = OpenSubfolder(top, category.name.c_str());
        if (!files)
            continue;
        while (const dirent* entry = readdir(files))
        {
            // For the extension ".preset", the file "Lead.preset" passes and is listed with the
            // name "Lead".
            if (!std::strstr(entry->d_name, ext.c_str()))
                continue;
            const std::string file = entry->d_name;
            CPresetInfo info;
            info.path = FileUtils::RemoveDoubleSlashes(root + "/" + category.name + "/" + file);
            info.name = file.substr(0, file.size() - ext.size());
            info.category = &category;
            presets.push_back(info);
        }
        closedir(files);
    }
    closedir(top);
}

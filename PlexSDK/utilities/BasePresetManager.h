// The flat preset list of the basic preset menu: one level of category folders below the preset
// folder, and in each the files whose names contain the extension, in the order the disk lists
// them (not sorted).
#pragma once

#include <string>
#include <vector>

struct CPresetCategory
{
    std::string name;  // the folder's name
};

struct CPresetInfo
{
    std::string path;  // folder/category/file, doubled slashes collapsed
    std::string name;  // the file name less as many characters as the extension has
    // Into the manager's categories; valid until the next rebuild.
    CPresetCategory* category = nullptr;
};

class CBasePresetManager
{
public:
    std::vector<CPresetInfo>& GetPresetInfoVector() { return presets; }
    std::vector<CPresetCategory>& GetPresetCategoryVector() { return categories; }
    const std::vector<CPresetInfo>& GetPresetInfoVector() const { return presets; }
    const std::vector<CPresetCategory>& GetPresetCategoryVector() const { return categories; }

    // Lists the category folders of folder and their presets; both empty when the folder cannot
    // be opened. Links to folders are never followed.
    void RebuildPresetVector(const char* folder, const char* extension);

private:
    std::vector<CPresetInfo> presets;
    std::vector<CPresetCategory> categories;
};

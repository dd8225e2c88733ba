/*
 * Free functions that the preset menus call for the folder path, the overwrite rule, revealing a
 * folder, the save panel and refreshing an editor; they keep no state.
 */
#include "PresetMenuRules.h"

#include <cstdio>

#include "FileUtils.h"
#include "Platform/gui/vstgui.h"
#include "Platform/os/Launcher.h"
#include "Platform/os/SupportFolder.h"
#include "PlexSDK/BaseEditor.h"

namespace PresetMenuRules {

namespace {
constexpr int SAVE_PANEL_BUFFER = 2048;
}

std::string PresetFolder(const std::string& presetsSubPath)
{
    return os::SupportFolderRoot() + "/" + presetsSubPath + "/";
}

bool MayOverwrite(const std::string& path, const std::string& extension)
{
    // The path must be strictly longer than a nonempty extension: "a.preset" matches ".preset",
    // while ".preset" alone, or any path tested against an empty extension, does not.
    return !extension.empty() && path.size() > extension.size() &&
           path.compare(path.size() - extension.size(), extension.size(), extension) == 0;
}

void Reveal(const std::string& currentPath, const std::string& presetFolder)
{
    const std::string folder = currentPath.empty() ? presetFolder : FileUtils::ExtractDirPath(currentPath);
    os::Launcher().RevealFolder(folder.c_str());
}

std::string AskSavePath(const std::string& folder, const std::string& extension, const std::string& defaultName)
{
    char chosen[SAVE_PANEL_BUFFER] = {};
    char filter[256];
    // Builds a description and then a pattern, each ended by a NUL written through %c, e.g.
    // "Preset files (*.preset)" then "*.preset".
    std::snprintf(filter, sizeof(filter), "Preset files (*%s)%c*%s%c", extension.c_str(), '\0', extension.c_str(),
                  '\0');
    // A cancelled or failed dialog yields an empty path.
    if (!FileUtils::ShowSaveFileDialog(chosen, folder.c_str(), SAVE_PANEL_BUFFER, filter, extension.c_str(),
                                       defaultName.c_str()))
        return "";
    return chosen;
}

void UpdateEditorControls(VSTGUI::CView* view)
{
    VSTGUI::CFrame* frame = view ? view->getFrame() : nullptr;
    if (auto* editor = frame ? dynamic_cast<CBaseEditor*>(frame->getEditor()) : nullptr)
        editor->UpdateAllControls();
}

}  // namespace PresetMenuRules

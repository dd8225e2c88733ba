// What the preset menus share: where the preset folder lies, which current path may be
// overwritten without asking, what "Reveal in Finder..." shows, the save panel, and the editor
// update after an action.
#pragma once

#include <string>

namespace VSTGUI {
class CView;
}

namespace PresetMenuRules {

// The preset folder: the support root, the presets sub-path and a closing slash.
std::string PresetFolder(const std::string& presetsSubPath);

// Only a path with the preset extension: the current path may come from a host project.
bool MayOverwrite(const std::string& path, const std::string& extension);
// Shows the folder holding the current preset, or the preset folder when there is none: a file
// manager shows folders.
void Reveal(const std::string& currentPath, const std::string& presetFolder);
// The save panel in folder, offering defaultName; the chosen path, or empty when cancelled.
std::string AskSavePath(const std::string& folder, const std::string& extension, const std::string& defaultName);
// After a load or reset every control of the editor that owns the view's frame shows its value.
void UpdateEditorControls(VSTGUI::CView* view);

}  // namespace PresetMenuRules

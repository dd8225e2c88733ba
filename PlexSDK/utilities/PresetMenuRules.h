// What the preset menus share about the files they act on: which current path may be
// overwritten without asking, what "Reveal in Finder..." shows, and the save panel.
#pragma once

#include <string>

namespace PresetMenuRules {

// Only a path with the preset extension: the current path may come from a host project.
bool MayOverwrite(const std::string& path, const std::string& extension);
// Shows the folder holding the current preset, or the preset folder when there is none: a file
// manager shows folders.
void Reveal(const std::string& currentPath, const std::string& presetFolder);
// The save panel in folder, offering defaultName; the chosen path, or empty when cancelled.
std::string AskSavePath(const std::string& folder, const std::string& extension, const std::string& defaultName);

}  // namespace PresetMenuRules

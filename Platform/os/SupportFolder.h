// The root below which every product keeps its support files (presets, preferences, manual).
// The macOS original is "/Library/Application Support", a system folder a Linux user cannot
// write; ours is the user's XDG data folder, and every path below it keeps its relative form.
#pragma once

#include <string>

namespace os {

// $XDG_DATA_HOME (~/.local/share when unset or not absolute) unless a test has moved it.
std::string SupportFolderRoot();

// Moves the root (tests point it at a temporary folder; empty: back to the default) and answers
// the previous setting (empty when it was the default).
std::string SetSupportFolderRoot(const std::string& root);

}  // namespace os

// The root below which every product keeps its support files (presets, preferences, manual).
#pragma once

#include <string>

namespace os {

// "/Library/Application Support" unless a test has moved it.
std::string SupportFolderRoot();

// Moves the root (tests point it at a temporary folder) and answers the previous one.
std::string SetSupportFolderRoot(const std::string& root);

}  // namespace os

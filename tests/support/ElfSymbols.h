#pragma once

#include <set>
#include <string>

// Names of the symbols a shared object defines in its dynamic symbol table.
std::set<std::string> ExportedSymbols(const std::string& path);

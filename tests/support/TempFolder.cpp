/*
 * Makes a uniquely named folder with mkdtemp, removes it recursively on destruction, and points
 * the support-folder root at it for one scope.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>

#include "Platform/os/SupportFolder.h"

CTempFolder::CTempFolder()
{
    char pattern[] = "/tmp/vxtest-XXXXXX";
    // If mkdtemp fails, path stays empty and the destructor removes nothing.
    if (mkdtemp(pattern))
        path = pattern;
}

CTempFolder::~CTempFolder()
{
    std::error_code ignored;
    if (!path.empty())
        std::filesystem::remove_all(path, ignored);
}

// folder is declared before previous, so the folder exists before its path is handed over.
CScopedSupportRoot::CScopedSupportRoot() : previous(os::SetSupportFolderRoot(folder.Path())) {}

CScopedSupportRoot::~CScopedSupportRoot()
{
    os::SetSupportFolderRoot(previous);
}

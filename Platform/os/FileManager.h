// Folder creation, as `mkdir -p`: every missing folder on the way is made.
#pragma once

namespace os {

class IFileManager
{
public:
    virtual ~IFileManager() = default;
    // True when the folder exists afterwards; callers that ignore failures may ignore it.
    virtual bool CreateFolders(const char* path) = 0;
};

IFileManager& FileManager();

// Installs an implementation (null: the default) and answers the one it replaces.
IFileManager* SetFileManager(IFileManager* manager);

}  // namespace os

#include "FileManager.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

#include "Service.h"

namespace os {
namespace {

bool IsFolder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class CPosixFileManager : public IFileManager
{
public:
    bool CreateFolders(const char* path) override
    {
        if (!path || !*path)
            return false;
        const std::string target(path);
        // Each prefix ending before a slash, then the whole path; a folder that exists already
        // (or appears meanwhile) is fine, anything else ends the walk.
        for (size_t end = target.find('/', 1);; end = target.find('/', end + 1))
        {
            const std::string prefix = target.substr(0, end);
            if (!prefix.empty() && prefix.back() != '/' && mkdir(prefix.c_str(), 0777) != 0 &&
                errno != EEXIST)
                return false;
            if (end == std::string::npos)
                break;
        }
        return IsFolder(target);
    }
};

CPosixFileManager g_default;
CServiceSlot<IFileManager> g_current(&g_default);

}  // namespace

IFileManager& FileManager()
{
    return g_current.Get();
}

IFileManager* SetFileManager(IFileManager* manager)
{
    return g_current.Set(manager);
}

}  // namespace os

#include "SupportFolder.h"

#include <mutex>

#include "UserFolders.h"

namespace os {
namespace {

std::mutex& RootLock()
{
    static std::mutex lock;
    return lock;
}

// Empty: the default, read from the environment on every call.
std::string& Override()
{
    static std::string root;
    return root;
}

}  // namespace

std::string SupportFolderRoot()
{
    {
        std::lock_guard<std::mutex> lock(RootLock());
        if (!Override().empty())
            return Override();
    }
    return XdgDataHome();
}

std::string SetSupportFolderRoot(const std::string& root)
{
    std::lock_guard<std::mutex> lock(RootLock());
    std::string previous = Override();
    Override() = root;
    return previous;
}

}  // namespace os

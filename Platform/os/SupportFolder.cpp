#include "SupportFolder.h"

#include <mutex>

namespace os {
namespace {

std::mutex& RootLock()
{
    static std::mutex lock;
    return lock;
}

std::string& Root()
{
    static std::string root = "/Library/Application Support";
    return root;
}

}  // namespace

std::string SupportFolderRoot()
{
    std::lock_guard<std::mutex> lock(RootLock());
    return Root();
}

std::string SetSupportFolderRoot(const std::string& root)
{
    std::lock_guard<std::mutex> lock(RootLock());
    std::string previous = Root();
    Root() = root;
    return previous;
}

}  // namespace os

/*
 * Implements the launcher service by handing every URL, document or folder to xdg-open through
 * SpawnDetached, without waiting for it; SetLauncher can swap in another implementation.
 */
#include "Launcher.h"

#include <cerrno>
#include <string>

#include "Service.h"
#include "Spawn.h"

namespace os {
namespace {

int XdgOpen(std::string target)
{
    if (target.empty())
        return EINVAL;
    // xdg-open would read a leading dash as an option.
    if (target[0] == '-')
        target = "./" + target;
    // Answers posix_spawnp's result, so 0 means xdg-open started, not that the target opened.
    return SpawnDetached({"xdg-open", target});
}

class CXdgLauncher : public ILauncher
{
public:
    // Null or empty targets answer EINVAL and start nothing.
    int OpenUrl(const char* url) override { return url ? XdgOpen(url) : EINVAL; }
    int OpenDocument(const char* path) override { return path ? XdgOpen(path) : EINVAL; }
    int RevealFolder(const char* path) override { return path ? XdgOpen(path) : EINVAL; }
};

CXdgLauncher g_default;
CServiceSlot<ILauncher> g_current(&g_default);

}  // namespace

ILauncher& Launcher()
{
    return g_current.Get();
}

ILauncher* SetLauncher(ILauncher* launcher)
{
    return g_current.Set(launcher);
}

}  // namespace os

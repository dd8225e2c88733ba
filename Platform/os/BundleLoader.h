// Loading an effect bundle: <dir>/X.bundle holds its binary at Contents/x86_64-linux/X.so.
// Header-only so that tools can load bundles without linking the product code.
#pragma once

#include <dlfcn.h>
#include <sys/stat.h>

#include <string>

namespace os
{

// The binary inside a bundle folder (a plug-in folder of another kind with its suffix); a path
// that is not such a folder is taken as the binary.
inline std::string BundleBinaryPath(const std::string& path, const std::string& suffix = ".bundle")
{
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.size() <= suffix.size() ||
        folder.compare(folder.size() - suffix.size(), suffix.size(), suffix) != 0)
        return path;
    const size_t slash = folder.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string name = folder.substr(nameStart, folder.size() - suffix.size() - nameStart);
    return folder + "/Contents/x86_64-linux/" + name + ".so";
}

class CBundle
{
public:
    CBundle() = default;
    ~CBundle() { Unload(); }
    CBundle(const CBundle&) = delete;
    CBundle& operator=(const CBundle&) = delete;

    // RTLD_LOCAL keeps two bundles in one process from binding to each other's shared code.
    // extraFlags: e.g. RTLD_NODELETE for a host that must not unload what a bundle brought in.
    bool Load(const std::string& path, std::string* error = nullptr, int extraFlags = 0)
    {
        Unload();
        std::string binary = BundleBinaryPath(path);
        // Without a slash dlopen would search the library path instead of opening this file.
        if (binary.find('/') == std::string::npos)
            binary = "./" + binary;
        // Only a regular file (links followed) is opened: on a FIFO dlopen would wait for a writer.
        struct stat info;
        if (stat(binary.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        {
            SetError(error, "cannot load " + binary + ": not a regular file");
            return false;
        }
        dlerror();
        handle = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL | extraFlags);
        if (!handle)
        {
            const char* text = dlerror();
            SetError(error, "cannot load " + binary + ": " + (text ? text : "unknown error"));
            return false;
        }
        binaryPath = binary;
        return true;
    }

    void Unload()
    {
        if (handle)
            dlclose(handle);
        handle = nullptr;
        binaryPath.clear();
    }

    // Forgets the handle without closing it: code that an effect was created from stays loaded.
    void Release()
    {
        handle = nullptr;
        binaryPath.clear();
    }

    bool IsLoaded() const { return handle != nullptr; }
    const std::string& BinaryPath() const { return binaryPath; }

    void* Symbol(const char* name, std::string* error = nullptr) const
    {
        if (!handle)
        {
            SetError(error, "no bundle loaded");
            return nullptr;
        }
        dlerror();
        void* symbol = dlsym(handle, name);
        if (!symbol)
        {
            const char* text = dlerror();
            SetError(error, std::string("no entry ") + name + " in " + binaryPath +
                                (text ? std::string(": ") + text : std::string()));
        }
        return symbol;
    }

private:
    static void SetError(std::string* error, const std::string& text)
    {
        if (error)
            *error = text;
    }

    void* handle = nullptr;
    std::string binaryPath;
};

}  // namespace os

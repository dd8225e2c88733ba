// Handing web pages, documents and folders to the desktop's default application. The default
// implementation starts xdg-open and does not wait for it.
#pragma once

namespace os {

class ILauncher
{
public:
    virtual ~ILauncher() = default;

    // 0 when the request was handed on, else an error code (an errno value by default).
    virtual int OpenUrl(const char* url) = 0;
    virtual int OpenDocument(const char* path) = 0;
    virtual int RevealFolder(const char* path) = 0;
};

ILauncher& Launcher();

// Installs an implementation (null: the default) and answers the one it replaces.
ILauncher* SetLauncher(ILauncher* launcher);

}  // namespace os

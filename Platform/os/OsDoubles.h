// Test doubles of the operating-system services, and a guard that installs one for a scope.
// Header only: nothing here is built into a bundle unless a test includes it.
#pragma once

#include <string>
#include <vector>

#include "Clock.h"
#include "Dialogs.h"
#include "FileManager.h"
#include "Launcher.h"
#include "MainScreen.h"
#include "UserFolders.h"

namespace os {

// Installs a service through its setter and puts the previous implementation back on exit.
template <typename Interface, Interface* (*Setter)(Interface*)>
class CScopedService
{
public:
    explicit CScopedService(Interface* service) : previous(Setter(service)) {}
    ~CScopedService() { Setter(previous); }
    CScopedService(const CScopedService&) = delete;
    CScopedService& operator=(const CScopedService&) = delete;

private:
    Interface* previous;
};

using CScopedDialogs = CScopedService<IDialogs, SetDialogs>;
using CScopedLauncher = CScopedService<ILauncher, SetLauncher>;
using CScopedClock = CScopedService<IClock, SetClock>;
using CScopedUserFolders = CScopedService<IUserFolders, SetUserFolders>;
using CScopedMainScreen = CScopedService<IMainScreen, SetMainScreen>;
using CScopedFileManager = CScopedService<IFileManager, SetFileManager>;

// Answers as scripted and remembers what it was asked.
class CFakeDialogs : public IDialogs
{
public:
    struct CCall
    {
        std::string kind;  // "alert", "open" or "save"
        std::string title, text;
        bool withCancel = false;
        std::string folder, extension, defaultName;
    };

    bool alertAnswer = true;
    bool panelConfirms = true;
    std::string panelChoice;
    std::vector<CCall> calls;

    bool Alert(const char* title, const char* text, bool withCancel) override
    {
        CCall call;
        call.kind = "alert";
        call.title = title ? title : "";
        call.text = text ? text : "";
        call.withCancel = withCancel;
        calls.push_back(call);
        return withCancel ? alertAnswer : true;
    }

    bool OpenPanel(const char* startFolder, const char* extension, std::string& chosen) override
    {
        CCall call;
        call.kind = "open";
        call.folder = startFolder ? startFolder : "";
        call.extension = extension ? extension : "";
        calls.push_back(call);
        return Answer(chosen);
    }

    bool SavePanel(const char* folder, const char* extension, const char* defaultName,
                   std::string& chosen) override
    {
        CCall call;
        call.kind = "save";
        call.folder = folder ? folder : "";
        call.extension = extension ? extension : "";
        call.defaultName = defaultName ? defaultName : "";
        calls.push_back(call);
        return Answer(chosen);
    }

private:
    bool Answer(std::string& chosen)
    {
        if (panelConfirms)
            chosen = panelChoice;
        return panelConfirms;
    }
};

// Records every request and answers `status`.
class CFakeLauncher : public ILauncher
{
public:
    int status = 0;
    std::vector<std::string> opened;  // "url:", "document:" or "folder:" and the target

    int OpenUrl(const char* url) override { return Record("url:", url); }
    int OpenDocument(const char* path) override { return Record("document:", path); }
    int RevealFolder(const char* path) override { return Record("folder:", path); }

private:
    int Record(const char* kind, const char* target)
    {
        opened.push_back(std::string(kind) + (target ? target : ""));
        return status;
    }
};

// A clock that moves only when told.
class CFakeClock : public IClock
{
public:
    uint64_t ticks = 0;
    CTimebase timebase;

    uint64_t Ticks() override { return ticks; }
    CTimebase Timebase() override { return timebase; }
};

class CFakeUserFolders : public IUserFolders
{
public:
    std::string library = "/home/test/.local/share";
    std::string desktop = "/home/test/Desktop";

    std::string LibraryFolder() override { return library; }
    std::string DesktopFolder() override { return desktop; }
};

// Records the folders asked for and creates nothing.
class CFakeFileManager : public IFileManager
{
public:
    bool result = true;
    std::vector<std::string> created;

    bool CreateFolders(const char* path) override
    {
        created.push_back(path ? path : "");
        return result;
    }
};

class CFakeMainScreen : public IMainScreen
{
public:
    int width = 0;
    int height = 0;

    int Width() override { return width; }
    int Height() override { return height; }
};

}  // namespace os

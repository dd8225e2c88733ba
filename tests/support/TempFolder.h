#pragma once

#include <string>

// A fresh folder under /tmp, removed with everything in it when the object goes.
class CTempFolder
{
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::string& Path() const { return path; }

private:
    std::string path;
};

// Points the support-folder root at a temporary folder for the lifetime of the object.
class CScopedSupportRoot
{
public:
    CScopedSupportRoot();
    ~CScopedSupportRoot();
    const std::string& Path() const { return folder.Path(); }

private:
    CTempFolder folder;
    std::string previous;
};

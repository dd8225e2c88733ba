/*
 * Implements the dialog service with zenity run as a child process. Each alert or panel first
 * checks that a display variable is set and zenity is on PATH; without both it writes one line to
 * stderr and answers as the default button or a cancelled panel. Panels read the chosen path from
 * zenity's standard output. The save panel then appends a required extension and asks about
 * replacing the file that the new name points to. The zenity implementation sits in a service slot
 * that SetDialogs can replace.
 */
#include "Dialogs.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

#include "Service.h"
#include "Spawn.h"

namespace os {
namespace {

// Caps the captured path text; longer output is still read but dropped.
constexpr size_t MAX_PANEL_OUTPUT = 64 * 1024;

bool Given(const char* s)
{
    return s && *s;
}

bool HasDisplay()
{
    return Given(getenv("DISPLAY")) || Given(getenv("WAYLAND_DISPLAY"));
}

bool CanShowDialogs()
{
    // Both are needed: zenity without a display, or a display without zenity, falls back to
    // stderr.
    return HasDisplay() && IsOnPath("zenity");
}

// One line, whatever the text holds.
void ReportHeadless(const std::string& message)
{
    std::string line = message;
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    fprintf(stderr, "%s\n", line.c_str());
}

bool RunPanel(std::vector<std::string> argv, std::string& chosen)
{
    int exitCode = -1;
    std::string output;
    // A non-zero exit, as from Cancel or closing the window, counts as cancelled.
    if (!RunAndCapture(argv, MAX_PANEL_OUTPUT, exitCode, output) || exitCode != 0)
        return false;
    // zenity ends the path with a newline; a path that is empty once stripped counts as cancelled.
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    if (output.empty())
        return false;
    chosen = output;
    return true;
}

class CZenityDialogs : public IDialogs
{
    bool ConfirmReplace(const std::string& path)
    {
        // With no slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
        // the name.
        std::string name = path.substr(path.find_last_of('/') + 1);
        return Alert("Save", ("A file named \"" + name + "\" already exists. Do you want to replace it?").c_str(),
                     true);
    }

public:
    bool Alert(const char* title, const char* text, bool withCancel) override
    {
        std::string t = title ? title : "";
        std::string x = text ? text : "";
        if (!CanShowDialogs())
        {
            ReportHeadless(t + ": " + x);
            // Headless, the alert answers as if OK were pressed, so callers proceed rather than
            // block.
            return true;
        }
        std::vector<std::string> argv = {"zenity", withCancel ? "--question" : "--info",
                                         "--no-markup", "--title=" + t, "--text=" + x};
        if (withCancel)
        {
            argv.push_back("--ok-label=OK");
            argv.push_back("--cancel-label=Cancel");
        }
        int exitCode = -1;
        std::string ignored;
        // A limit of 0 discards zenity's output; only the exit code matters.
        if (!RunAndCapture(argv, 0, exitCode, ignored))
        {
            ReportHeadless(t + ": " + x);
            return true;
        }
        // Closing an alert that has only one button still answers that button.
        return !withCancel || exitCode == 0;
    }

    bool OpenPanel(const char* startFolder, const char* extension, std::string& chosen) override
    {
        if (!CanShowDialogs())
        {
            ReportHeadless("Open panel cancelled: no display or zenity to show it");
            return false;
        }
        std::vector<std::string> argv = {"zenity", "--file-selection"};
        if (Given(startFolder))
            argv.push_back(std::string("--filename=") + startFolder + "/");
        if (Given(extension))
            argv.push_back(std::string("--file-filter=*.") + extension);
        return RunPanel(argv, chosen);
    }

    bool SavePanel(const char* folder, const char* extension, const char* defaultName,
                   std::string& chosen) override
    {
        if (!CanShowDialogs())
        {
            ReportHeadless("Save panel cancelled: no display or zenity to show it");
            return false;
        }
        std::vector<std::string> argv = {"zenity", "--file-selection", "--save", "--confirm-overwrite"};
        // For folder "/tmp" and defaultName "take.wav" this gives --filename=/tmp/take.wav; a name
        // alone is passed as it is.
        std::string start = Given(folder) ? std::string(folder) + "/" : std::string();
        if (Given(defaultName))
            start += defaultName;
        if (!start.empty())
            argv.push_back("--filename=" + start);
        if (Given(extension))
            argv.push_back(std::string("--file-filter=*.") + extension);
        std::string path;
        if (!RunPanel(argv, path))
            return false;
        // A save panel with an allowed type adds it when the typed name lacks it. zenity asked
        // about replacing the name as typed, so a file that only the added type makes existing
        // is asked about here.
        if (Given(extension))
        {
            std::string suffix = std::string(".") + extension;
            if (path.size() < suffix.size() ||
                path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
            {
                path += suffix;
                // Declining the replacement cancels the whole panel rather than reopening it.
                if (access(path.c_str(), F_OK) == 0 && !ConfirmReplace(path))
                    return false;
            }
        }
        chosen = path;
        return true;
    }
};

CZenityDialogs g_default;
CServiceSlot<IDialogs> g_current(&g_default);

}  // namespace

IDialogs& Dialogs()
{
    return g_current.Get();
}

IDialogs* SetDialogs(IDialogs* dialogs)
{
    return g_current.Set(dialogs);
}

}  // namespace os

// Alerts and open/save panels. The default implementation shows them with zenity when it is
// installed and a display is present; otherwise it answers as the default button or a cancelled
// panel and writes one line to stderr, so a headless host never blocks.
#pragma once

#include <string>

namespace os {

class IDialogs
{
public:
    virtual ~IDialogs() = default;

    // Modal alert; true when the default button was pressed (always, without a Cancel button).
    virtual bool Alert(const char* title, const char* text, bool withCancel) = 0;

    // Modal panels; null or empty arguments are not given. The extension has no leading dot.
    // True with the chosen path when the user confirmed, false when cancelled.
    virtual bool OpenPanel(const char* startFolder, const char* extension, std::string& chosen) = 0;
    virtual bool SavePanel(const char* folder, const char* extension, const char* defaultName,
                           std::string& chosen) = 0;
};

// The implementation in use.
IDialogs& Dialogs();

// Installs an implementation (null: the default) and answers the one it replaces.
IDialogs* SetDialogs(IDialogs* dialogs);

}  // namespace os

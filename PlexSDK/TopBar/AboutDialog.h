// The about box: the product's name, a version line with the plug-in format that hosts it, a
// rights notice and the credits, in a window of its own shown modally over the editor. The
// window is a headless frame holding one view per field; the editor's frame shows its picture in
// a top-level window, and tests render it to PNG.
#pragma once

#include <string>
#include <vector>

#include "Platform/gui/vstgui.h"

class CBaseEffect;
class CAboutTeamView;

// The text the version line shows for a wrapper format code; empty for codes not in the list.
const char* WrapperFormatText(int wrapperFormat);

class AboutDialog
{
public:
    struct CTextAttributes
    {
        const char* fontName;
        long fontSize;
        long fontStyle;  // CTxtFace bits
        VSTGUI::CColor color;
    };
    struct CTeamRun
    {
        std::string text;
        CTextAttributes attributes;
    };

    AboutDialog();
    ~AboutDialog();
    AboutDialog(const AboutDialog&) = delete;
    AboutDialog& operator=(const AboutDialog&) = delete;

    void setBaseEffect(CBaseEffect* effect) { _pBaseEffect = effect; }
    // Fills the window's fields; runs once, when the window is first asked for.
    void windowDidLoad();
    void appendTeamString(const std::string& text, const CTextAttributes& attributes);
    void windowWillClose() { open = false; }

    // The window, loaded (and drawn) on first use.
    VSTGUI::CFrame* window();
    // Shows the window over the editor's frame and returns when the user has closed it. False
    // when no window could be shown (a headless editor).
    bool runModal(VSTGUI::CFrame* editorFrame);

    const char* GetName() const { return name->getText(); }
    const char* GetVersion() const { return version->getText(); }
    const char* GetCopyright() const { return copyright->getText(); }
    const std::vector<CTeamRun>& GetTeam() const;
    bool IsOpen() const { return open; }

private:
    VSTGUI::CFrame* frame;
    CAboutTeamView* team;
    VSTGUI::CTextLabel* name;
    VSTGUI::CTextLabel* version;
    VSTGUI::CTextLabel* copyright;
    CBaseEffect* _pBaseEffect = nullptr;
    bool loaded = false;
    bool open = false;
};

// The preset browser's world in tests: a temporary support root with a preset tree written by
// the product's own effect, the effect the browser drives, an editor on it open headless with
// scripted popups (and, when asked, the top bar as a product editor places it), recording
// stand-ins, and a fake zenity for the real save panel.
#pragma once

#include <xmmintrin.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/gui/platform/PlatformFrame.h"
#include "Platform/gui/platform/ScriptedPopupDriver.h"
#include "Platform/os/OsDoubles.h"
#include "PlexSDK/BaseEditor.h"
#include "PlexSDK/TopBar/TopBar.h"
#include "Sources/GUI/ModuleMenus.h"
#include "Sources/Plugin.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestProduct.h"

namespace guitest {

// The parameter that tells presets apart (VX-Comp's Input, -20..20 dB, default 0).
constexpr int MARK_PARAMETER = 2;

// An editor as a product's: the top bar along its top when asked; it notes what reaches it.
class CTopBarEditor : public CBaseEditor
{
public:
    explicit CTopBarEditor(CBaseEffect* effect) : CBaseEditor(effect) { LoadBackground("fw_background.png", false); }

    bool open(void* parentWindow) override
    {
        CBaseEditor::open(parentWindow);
        if (withTopBar && frame)
        {
            auto* font = new VSTGUI::CFontDesc("Arial", 12, 0);
            const VSTGUI::CColor colour = {255, 255, 255, 150};
            topBar = new CTopBar(this, GetEffect(), barRect, presetWidth, 22, font, colour, false, font, colour,
                                 "00-User Presets", "Tesselforge/VX-Comp/Plug-In Presets", ".preset", powerIndex);
            font->forget();
            topBar->AddPluginOptions(CSettingsMenu::Create(this));
            frame->addView(topBar);
        }
        return true;
    }
    void close() override
    {
        topBar = nullptr;
        CBaseEditor::close();
    }
    void UpdateAllControls() override
    {
        ++updates;
        CBaseEditor::UpdateAllControls();
    }
    void valueChanged(VSTGUI::CControl* control) override
    {
        changed.push_back(control);
        CBaseEditor::valueChanged(control);
    }

    bool withTopBar = false;
    VSTGUI::CRect barRect{1, 2, 230, 30};
    long presetWidth = 160;
    int powerIndex = 14;
    CTopBar* topBar = nullptr;
    int updates = 0;
    std::vector<VSTGUI::CControl*> changed;
};

class CPresetWorld : public CGuiTest
{
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        effect = new CPlugin(nullptr);
        editor = new CTopBarEditor(effect);
    }
    // Opens the editor headless; its frame gets the scripted popups.
    void OpenEditor(bool withTopBar = false)
    {
        editor->withTopBar = withTopBar;
        editor->open(nullptr);
        frame = editor->getFrame();
        ASSERT_NE(frame, nullptr);
        frame->setPopupDriver(&popups);
    }
    void TearDown() override
    {
        editor->close();
        delete editor;
        delete effect;
        _mm_setcsr(mxcsr);
        CGuiTest::TearDown();
    }

    std::string Presets() const { return root.Path() + "/Tesselforge/VX-Comp/Plug-In Presets"; }
    std::string UserFolder() const { return Presets() + "/00-User Presets"; }

    // A preset file written by the product's effect, marked with `mark`; path relative to the
    // preset folder (or absolute).
    std::string WritePreset(const std::string& path, float mark)
    {
        const std::string full = path[0] == '/' ? path : Presets() + "/" + path;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        CPlugin source(nullptr);
        source.SetParameterUnscaled(MARK_PARAMETER, mark);
        source.SavePreset(full.c_str());
        return full;
    }
    void MakeFolder(const std::string& path) { std::filesystem::create_directories(Presets() + "/" + path); }
    void WriteFile(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(Presets() + "/" + path).parent_path());
        std::ofstream(Presets() + "/" + path) << text;
    }
    // Whole decibels: the stored value has passed through the parameter's curve.
    float Mark() const { return std::round(effect->GetParameterUnscaled(MARK_PARAMETER, false, false)); }
    std::string ProgramPath() const { return effect->GetProgramPath(); }

    // A click at a point of the frame, as the user makes it.
    void Click(long x, long y)
    {
        VSTGUI::CPoint p(x, y);
        frame->onMouseDown(p, VSTGUI::kLButton);
        VSTGUI::CPoint q(x, y);
        frame->onMouseUp(q, VSTGUI::kLButton);
    }

    // The real save panel, with a zenity on PATH that answers `answer` (exit 1: cancelled) and
    // logs its arguments.
    void AnswerSavePanel(const std::string& answer, bool confirm = true)
    {
        std::ofstream(zenityDir.Path() + "/answer") << answer << "\n";
        std::ofstream(zenityDir.Path() + "/code") << (confirm ? 0 : 1);
        std::filesystem::remove(zenityDir.Path() + "/args");
    }
    std::vector<std::string> SavePanelArguments() const
    {
        std::ifstream in(zenityDir.Path() + "/args", std::ios::binary);
        std::vector<std::string> args;
        std::string arg;
        while (std::getline(in, arg, '\0'))
            args.push_back(arg);
        return args;
    }
    bool SavePanelShown() const { return std::filesystem::exists(zenityDir.Path() + "/args"); }

    // A popup's items in one line: titles, "*" for a check mark, "-" for separators, submenus
    // in braces.
    static std::string Describe(const std::vector<VSTGUI::CScriptedPopupDriver::CShownItem>& items)
    {
        std::string out;
        for (const auto& item : items)
        {
            if (!out.empty())
                out += "|";
            out += (item.flags & VSTGUI::CMenuItem::kSeparator) ? "-" : item.title;
            if (item.marked)
                out += "*";
            if (item.hasSubmenu)
                out += "{" + Describe(item.submenu) + "}";
        }
        return out;
    }

    const unsigned mxcsr = _mm_getcsr();
    CScopedSupportRoot root;
    CScopedTestProduct product{kProductComp};
    os::CFakeLauncher launcher;
    os::CScopedLauncher scopedLauncher{&launcher};
    CTempFolder zenityDir;
    CScopedEnv display{"DISPLAY", ":0"};
    CScopedEnv noWayland{"WAYLAND_DISPLAY", nullptr};
    CScopedEnv path{"PATH", (zenityDir.Path() + ":/usr/bin:/bin").c_str()};
    bool zenityWritten = WriteZenity();
    VSTGUI::CScriptedPopupDriver popups;
    VSTGUI::CFrame* frame = nullptr;
    CPlugin* effect = nullptr;
    CTopBarEditor* editor = nullptr;

private:
    bool WriteZenity()
    {
        const std::string dir = zenityDir.Path();
        const std::string script = dir + "/zenity";
        std::ofstream(script) << "#!/bin/sh\n"
                              << "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" << dir << "/args'\n"
                              << "cat '" << dir << "/answer'\nexit $(cat '" << dir << "/code')\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        return true;
    }
};

}  // namespace guitest

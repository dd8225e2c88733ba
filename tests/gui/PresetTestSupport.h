// The preset browser's world in tests: a temporary support root with a preset tree written by
// the product's own effect, the effect the browser drives, a headless frame with scripted
// popups, recording stand-ins, and a fake zenity for the real save panel.
#pragma once

#include <xmmintrin.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "Plugin.h"
#include "Platform/gui/platform/ScriptedPopupDriver.h"
#include "Platform/os/OsDoubles.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "TestProduct.h"

namespace guitest {

// The parameter that tells presets apart (VX-Comp's Input, -20..20 dB, default 0).
constexpr int MARK_PARAMETER = 2;

class CPresetWorld : public CGuiTest
{
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, 400, 60), nullptr, nullptr);
        frame->setPopupDriver(&popups);
        effect = new CPlugin(nullptr);
    }
    void TearDown() override
    {
        frame->forget();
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

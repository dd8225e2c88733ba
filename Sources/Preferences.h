// The settings of a product that outlive a project, kept in one file per product and shared by
// all its instances on the machine. Every file failure is silent and leaves the defaults.
#pragma once

#include <cstdint>
#include <string>

class CBaseEffect;

constexpr const char* FILE_SLASH = "/";
constexpr uint32_t PREF_FILE_SIGNATURE = 0xB7C32401u;

class CPreferences
{
public:
    // Sets the defaults and reads the product's file; the effect is not kept.
    explicit CPreferences(CBaseEffect* effect);
    ~CPreferences();

    void Load();
    // A save that fails leaves the old file whole.
    void Save();

    bool GetMouseWheel() const { return mouseWheel; }
    void SetMouseWheel(bool on) { mouseWheel = on; }
    bool GetSecondFlag() const { return secondFlag; }
    void SetSecondFlag(bool on) { secondFlag = on; }
    bool GetLinearKnobMode() const { return linearKnobMode; }
    void SetLinearKnobMode(bool on) { linearKnobMode = on; }
    const std::string& GetText() const { return text; }
    void SetText(const std::string& value) { text = value; }

private:
    std::string path;
    std::string text;
    bool mouseWheel = true;
    bool secondFlag = true;  // stored and loaded; nothing applies it
    bool linearKnobMode = true;
};

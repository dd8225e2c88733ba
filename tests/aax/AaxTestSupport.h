// What the AAX tests share: paths of the wrapper test builds and fakes, the fake's board, a
// registered host, and the alerts a headless wrapper writes to stderr.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/aax/fakes/FakeBoard.h"
#include "tools/aaxhost/AaxHost.h"

namespace aaxtest {

inline std::string WrapperPath(const char* name)
{
    return std::string(VX_AAX_WRAPPERS_DIR) + "/" + name + ".aaxplugin";
}

inline std::string FakeBundlePath(const char* name)
{
    return std::string(VX_AAX_FAKES_DIR) + "/" + name + ".bundle";
}

// The board of the fake bundle, the same one the wrapper's copy of the fake uses.
CFakeBoard* OpenFakeBoard();

// Collects what is written to stderr (fd 2) while it lives; alerts go there without a display.
class CCapturedStderr
{
public:
    CCapturedStderr();
    ~CCapturedStderr();
    // Stops capturing and answers what was written.
    std::string Text();

private:
    int saved = -1;
    int file = -1;
    std::string text;
};

// No display for the scope: alerts answer at once and write one line to stderr.
class CNoDisplay
{
public:
    CNoDisplay();
    ~CNoDisplay();

private:
    std::string display, wayland;
    bool hadDisplay = false, hadWayland = false;
};

// A test against the wrapper build that loads the fake bundle.
class CFakeTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Loads and registers the wrapper with the board's current configuration.
    void Register() { ASSERT_TRUE(RegisterInto(host)); }
    static bool RegisterInto(aaxhost::CHost& into);
    // A new instance of the component, created and initialised.
    std::unique_ptr<aaxhost::CInstance> NewInstance(AAX_CPropertyValue input = AAX_eStemFormat_Stereo,
                                                    AAX_CPropertyValue output = AAX_eStemFormat_Stereo)
    {
        return NewInstanceOf(host, input, output);
    }
    static std::unique_ptr<aaxhost::CInstance> NewInstanceOf(const aaxhost::CHost& of,
                                                             AAX_CPropertyValue input = AAX_eStemFormat_Stereo,
                                                             AAX_CPropertyValue output = AAX_eStemFormat_Stereo);
    // A host of its own with one new instance in it; the instance goes before its host.
    struct CFreshInstance
    {
        aaxhost::CHost host;
        std::unique_ptr<aaxhost::CInstance> instance;
        aaxhost::CInstance* operator->() const { return instance.get(); }
    };
    // Runs body with a switch of the board's configuration on, then off, each time on a fresh
    // host and instance, since the wrapper reads the configuration when it registers.
    void ForEachSwitch(bool CFakeConfig::*flag, const std::function<void(bool on, CFreshInstance&)>& body);
    // The instance's effect (the newest the fake made).
    AEffect* Effect() const { return board->LastEffect(); }

    CFakeBoard* board = nullptr;
    aaxhost::CHost host;
    CNoDisplay noDisplay;
};

}  // namespace aaxtest

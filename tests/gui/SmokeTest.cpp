// Real windows: each test starts its own Xvfb and runs the smoke host program against it (the
// host program opens an editor in a window, clicks, drags and types with XTest and checks what
// the window and the host see). Skipped when Xvfb is not installed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "XvfbServer.h"
#include "tests/support/TempFolder.h"

extern char** environ;

using namespace guitest;

namespace {

// Runs the smoke host with an argument on an Xvfb of its own; skips when either is missing.
void RunSmokeHost(const char* argument)
{
    if (std::string(VX_GUI_SMOKE_HOST).empty())
        GTEST_SKIP() << "the smoke host was not built (no XTest)";
    CXvfb server;
    if (const std::string why = StartXvfb(server); !why.empty())
        GTEST_SKIP() << why;

    CTempFolder folder;
    const std::string output = folder.Path() + "/smoke.txt";
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0)
            environment.push_back(*e);
    environment.push_back("DISPLAY=" + server.display);
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);
    std::string program = VX_GUI_SMOKE_HOST;
    std::string arg = argument ? argument : "";
    char* argv[] = {&program[0], argument ? &arg[0] : nullptr, nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    const int status = WaitFor(pid, 120);

    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(status, 0) << text.str();
    EXPECT_NE(text.str().find("SMOKE OK"), std::string::npos) << text.str();
}

}  // namespace

TEST(GuiSmoke, TestEditorInARealWindowUnderXvfb)
{
    RunSmokeHost(nullptr);
}

// The editor built on the editor framework: drag, Option-click, double-click and type, popup.
TEST(GuiSmoke, FrameworkEditorInARealWindowUnderXvfb)
{
    RunSmokeHost("framework");
}

// Each product's bundle as a host loads it: its editor in a real window, a knob dragged and a
// switch clicked with XTest.
TEST(GuiSmoke, ProductEditorsInRealWindowsUnderXvfb)
{
    RunSmokeHost("products");
}

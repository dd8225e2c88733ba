// One real window: starts its own Xvfb and runs the smoke host program against it (the host
// program opens the test editor in a window, clicks and drags with XTest and checks what the
// window and the host see). Skipped when Xvfb is not installed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"

extern char** environ;

namespace {

std::string FindInPath(const char* program)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
    {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

// Waits for a child for at most `seconds`; kills it after that. The exit status, or -1.
int WaitFor(pid_t pid, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class CXvfb
{
public:
    // Starts Xvfb on a free display; false when it did not come up.
    bool Start(const std::string& program)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {program, "-displayfd", fd, "-screen", "0", "1024x768x24",
                                         "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0)
        {
            pid = 0;
            close(fds[0]);
            return false;
        }
        // Xvfb writes the display number once it accepts connections.
        std::string number;
        pollfd waiting{fds[0], POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline && number.find('\n') == std::string::npos)
        {
            if (poll(&waiting, 1, 200) <= 0)
                continue;
            char buffer[16];
            const ssize_t n = read(fds[0], buffer, sizeof(buffer));
            if (n <= 0)
                break;
            number.append(buffer, (size_t)n);
        }
        close(fds[0]);
        while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
            number.pop_back();
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
            return false;
        display = ":" + number;
        return true;
    }
    ~CXvfb()
    {
        if (pid > 0)
        {
            kill(pid, SIGTERM);
            WaitFor(pid, 10);
        }
    }
    std::string display;

private:
    pid_t pid = 0;
};

}  // namespace

TEST(GuiSmoke, TestEditorInARealWindowUnderXvfb)
{
    if (std::string(VX_GUI_SMOKE_HOST).empty())
        GTEST_SKIP() << "the smoke host was not built (no XTest)";
    const std::string xvfb = FindInPath("Xvfb");
    if (xvfb.empty())
        GTEST_SKIP() << "Xvfb is not installed";
    CXvfb server;
    if (!server.Start(xvfb))
        GTEST_SKIP() << "Xvfb did not start";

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
    char* argv[] = {&program[0], nullptr};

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

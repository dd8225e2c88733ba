// An Xvfb server of our own, on a free display number, stopped with the object: for the tests
// that need a real X display and for vsthost's headless editor pictures.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vxhost {


inline std::string FindInPath(const char* program)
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
inline int WaitFor(pid_t pid, int seconds)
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

}  // namespace vxhost

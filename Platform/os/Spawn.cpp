/*
 * Starts helper programs with posix_spawnp, found on PATH and given this process's environment.
 * SpawnDetached keeps each child's pid in a mutex-guarded list and reaps the exited ones on its
 * next call. RunAndCapture pipes the child's standard output, reads it to end of file, then waits
 * for its exit status.
 */
#include "Spawn.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace os {
namespace {

// The pointers borrow argv's buffers, so argv must outlive the result; the trailing null ends the
// list as exec requires.
std::vector<char*> ArgumentVector(const std::vector<std::string>& argv)
{
    std::vector<char*> result;
    result.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        result.push_back(const_cast<char*>(arg.c_str()));
    result.push_back(nullptr);
    return result;
}

// Detached children still to be reaped, so that none lingers as a zombie for long.
std::mutex g_childrenLock;
std::vector<pid_t> g_children;

void ReapExitedChildren()
{
    std::vector<pid_t> running;
    for (pid_t pid : g_children)
    {
        pid_t done = waitpid(pid, nullptr, WNOHANG);
        // Keeps a pid that is still running (0) or whose wait was interrupted; exited or unknown
        // children are dropped.
        if (done == 0 || (done < 0 && errno == EINTR))
            running.push_back(pid);
    }
    g_children.swap(running);
}

}  // namespace

bool IsOnPath(const char* program)
{
    const char* path = getenv("PATH");
    if (!program || !*program || !path)
        return false;
    std::string folders(path);
    size_t start = 0;
    // Walks colon-separated entries: with PATH "/usr/bin::/bin" it tries /usr/bin, skips the empty
    // entry, then tries /bin.
    while (start <= folders.size())
    {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        if (end > start)
        {
            std::string candidate = folders.substr(start, end - start) + "/" + program;
            if (access(candidate.c_str(), X_OK) == 0)
                return true;
        }
        start = end + 1;
    }
    return false;
}

int SpawnDetached(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return EINVAL;
    std::vector<char*> args = ArgumentVector(argv);
    // The lock covers both the reaping and the push, so concurrent calls cannot lose a pid in the
    // swap.
    std::lock_guard<std::mutex> lock(g_childrenLock);
    ReapExitedChildren();
    pid_t pid = 0;
    int status = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (status == 0)
        g_children.push_back(pid);
    return status;
}

bool RunAndCapture(const std::vector<std::string>& argv, size_t maxOutput, int& exitCode,
                   std::string& output)
{
    if (argv.empty())
        return false;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<char*> args = ArgumentVector(argv);
    pid_t pid = 0;
    int status = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed, or read would never see end of file.
    close(fds[1]);
    if (status != 0)
    {
        close(fds[0]);
        return false;
    }

    // Read to the end even past the limit, so the child never blocks on a full pipe.
    output.clear();
    char chunk[4096];
    for (;;)
    {
        ssize_t n = read(fds[0], chunk, sizeof(chunk));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // With maxOutput 10 and 8 bytes kept, a 4096-byte chunk adds 2; later chunks add nothing
        // but are still read.
        size_t room = maxOutput > output.size() ? maxOutput - output.size() : 0;
        output.append(chunk, static_cast<size_t>(n) < room ? static_cast<size_t>(n) : room);
    }
    close(fds[0]);

    int wstatus = 0;
    pid_t done;
    do
        done = waitpid(pid, &wstatus, 0);
    while (done < 0 && errno == EINTR);
    // A child killed by a signal, or a failed wait, leaves exitCode untouched.
    if (done != pid || !WIFEXITED(wstatus))
        return false;
    exitCode = WEXITSTATUS(wstatus);
    return true;
}

}  // namespace os

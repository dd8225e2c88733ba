/*
 * Finds a product's built bundle and starts an effect in the in-process test host in the order a
 * host uses. It also runs the command-line host as a child process and captures its combined
 * output and exit status through a pipe.
 */
#include "HostedBundle.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

std::string BundlePath(const std::string& product)
{
    return std::string(VX_BUNDLE_DIR) + "/" + product + ".bundle";
}

void StartEffect(CVstHost& host, float rate, int block)
{
    host.Open();
    host.SetSampleRate(rate);
    host.SetBlockSize(block);
    host.Resume();
}

::testing::AssertionResult LoadAndStart(CVstHost& host, const std::string& product, float rate, int block)
{
    std::string error;
    // Load reports its failure text through error, and that text goes into the assertion message
    // after the product name.
    if (!host.Load(BundlePath(product), &error))
        return ::testing::AssertionFailure() << product << ": " << error;
    StartEffect(host, rate, block);
    return ::testing::AssertionSuccess();
}

CVsthostRun RunVsthost(const std::vector<std::string>& args)
{
    CVsthostRun run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return run;
    // argv[0] is the host's own path. posix_spawn takes mutable char pointers, so they point into
    // the strings of all, which must outlive the spawn.
    std::vector<std::string> all = {VX_VSTHOST};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both stdout and stderr of the child go to the pipe's write end, and the child closes the
    // read end it inherited.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, VX_VSTHOST, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end before reading; otherwise read would never see end of file
    // after the child exits.
    close(pipeEnds[1]);
    if (spawned == 0)
    {
        char buffer[4096];
        ssize_t got;
        while ((got = read(pipeEnds[0], buffer, sizeof(buffer))) > 0)
            run.output.append(buffer, static_cast<size_t>(got));
        int status = 0;
        // status stays -1 when waitpid fails or the child did not exit normally, for example when
        // it was killed by a signal.
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.status = WEXITSTATUS(status);
    }
    close(pipeEnds[0]);
    return run;
}

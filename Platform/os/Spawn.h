// Starting helper programs without a shell: an argument vector and posix_spawnp, so no text
// from a caller can change which program runs or what it is told.
#pragma once

#include <string>
#include <vector>

namespace os {

// True when an executable of this name is found in a PATH folder (empty entries are skipped).
bool IsOnPath(const char* program);

// Starts argv[0] from PATH and returns without waiting; children started earlier are reaped
// here when they have exited. Answers 0 when the program started, else an errno value.
int SpawnDetached(const std::vector<std::string>& argv);

// Runs argv[0] from PATH, collects at most maxOutput bytes of its standard output and waits for
// it. Answers false when it could not be started or did not exit normally; exitCode and output
// are set otherwise.
bool RunAndCapture(const std::vector<std::string>& argv, size_t maxOutput, int& exitCode,
                   std::string& output);

}  // namespace os

// The built bundles as a host runs them: in this process through the test host, or through the
// command-line host in a process of its own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/vsthost/VstHost.h"

// Where the build puts a product's bundle ("VX-Gate" -> .../VX-Gate.bundle).
std::string BundlePath(const std::string& product);

// What a host does with a new effect before the first block: open, sample rate, block size, resume.
void StartEffect(CVstHost& host, float rate, int block);

// Loads the product's bundle and starts it; a failed load carries the loader's message.
::testing::AssertionResult LoadAndStart(CVstHost& host, const std::string& product, float rate, int block);

struct CVsthostRun
{
    int status = -1;     // the exit status, -1 when the host did not start or did not exit
    std::string output;  // stdout and stderr together
};

// Runs the command-line host with these arguments and waits for it.
CVsthostRun RunVsthost(const std::vector<std::string>& args);

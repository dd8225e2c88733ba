/*
 * Support for the AAX wrapper tests: finding the fake bundle's shared board, capturing stderr, and
 * hiding display variables for a scope. The fixture opens the board in SetUp, resets its
 * configuration and records, and puts the default configuration back in TearDown. Tests change
 * board->config before Register, because the wrapper reads it when it registers. Registering and
 * making instances record problems as non-fatal expectations and return false or null, so callers
 * decide whether to stop.
 */
#include "AaxTestSupport.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "Platform/os/BundleLoader.h"

namespace aaxtest {

CFakeBoard* OpenFakeBoard()
{
    const std::string binary = os::BundleBinaryPath(FakeBundlePath("VX-Fake"));
    // RTLD_NODELETE keeps the library mapped for the process, so the board pointer stays valid;
    // the handle is never closed.
    void* handle = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    auto board = handle ? reinterpret_cast<FakeBoardProc>(dlsym(handle, "FakeBoard")) : nullptr;
    return board ? board() : nullptr;
}

// The file is unlinked at once, so it goes away when its descriptor closes. stderr is flushed
// first, so output buffered earlier reaches the real stderr and not the capture. If mkstemp fails,
// nothing is redirected and Text answers empty.
CCapturedStderr::CCapturedStderr()
{
    char name[] = "/tmp/vxaax-stderr-XXXXXX";
    file = mkstemp(name);
    if (file < 0)
        return;
    unlink(name);
    fflush(stderr);
    saved = dup(STDERR_FILENO);
    dup2(file, STDERR_FILENO);
}

CCapturedStderr::~CCapturedStderr()
{
    Text();
}

// Only the first call restores fd 2, rewinds the file and reads all of it. Later calls, the
// destructor included, just answer the stored text.
std::string CCapturedStderr::Text()
{
    if (saved >= 0)
    {
        fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        saved = -1;
        lseek(file, 0, SEEK_SET);
        char buffer[4096];
        ssize_t got;
        while ((got = read(file, buffer, sizeof(buffer))) > 0)
            text.append(buffer, (size_t)got);
        close(file);
        file = -1;
    }
    return text;
}

// Both values are saved before they are unset, so the destructor restores only the variables that
// existed.
CNoDisplay::CNoDisplay()
{
    if (const char* d = getenv("DISPLAY"))
    {
        hadDisplay = true;
        display = d;
    }
    if (const char* w = getenv("WAYLAND_DISPLAY"))
    {
        hadWayland = true;
        wayland = w;
    }
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
}

CNoDisplay::~CNoDisplay()
{
    if (hadDisplay)
        setenv("DISPLAY", display.c_str(), 1);
    if (hadWayland)
        setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
}

void CFakeTest::SetUp()
{
    board = OpenFakeBoard();
    // A failure here ends SetUp with board null, which TearDown checks for.
    ASSERT_NE(board, nullptr);
    board->config = CFakeConfig();
    board->Clear();
    board->entries.clear();
}

void CFakeTest::TearDown()
{
    if (board)
        board->config = CFakeConfig();
}

bool CFakeTest::RegisterInto(aaxhost::CHost& into)
{
    std::string error;
    // Expectations, not assertions: the result is only whether an effect exists afterwards.
    EXPECT_TRUE(into.Load(WrapperPath("AAX-Fake"), &error)) << error;
    EXPECT_EQ(into.Register(), AAX_SUCCESS);
    return into.Effect() != nullptr;
}

// flag points at a bool member of the configuration. Each pass builds its own host, because the
// wrapper reads the configuration at registration. An ASSERT inside body returns only from body,
// so HasFatalFailure stops the loop after it.
void CFakeTest::ForEachSwitch(bool CFakeConfig::*flag, const std::function<void(bool on, CFreshInstance&)>& body)
{
    for (bool on : {true, false})
    {
        SCOPED_TRACE(on);
        board->config.*flag = on;
        CFreshInstance fresh;
        ASSERT_TRUE(RegisterInto(fresh.host));
        fresh.instance = NewInstanceOf(fresh.host);
        ASSERT_NE(fresh.instance, nullptr);
        body(on, fresh);
        if (HasFatalFailure())
            return;
    }
}

std::unique_ptr<aaxhost::CInstance> CFakeTest::NewInstanceOf(const aaxhost::CHost& of, AAX_CPropertyValue input,
                                                             AAX_CPropertyValue output)
{
    // Create and Initialize failures are only recorded. The instance is returned anyway.
    auto instance = of.NewInstance(input, output);
    EXPECT_NE(instance, nullptr);
    if (!instance)
        return nullptr;
    EXPECT_TRUE(instance->Create());
    EXPECT_EQ(instance->Initialize(), AAX_SUCCESS);
    return instance;
}

}  // namespace aaxtest

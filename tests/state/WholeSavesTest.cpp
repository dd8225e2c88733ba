// Every file the effects save is written whole or not at all: a save that fails part way (here
// at the file size limit, as on a full disk) keeps the old file byte for byte, creates no new
// one, leaves no temporary file behind and is reported as failed. A save that succeeds replaces
// the file but keeps its mode.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xmmintrin.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <utility>

#include "Platform/os/OsDoubles.h"
#include "Sources/GUI/ModulePresetMenu.h"
#include "Sources/Preferences.h"
#include "StateSupport.h"

using namespace state_test;

namespace {

std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string Octal(mode_t mode)
{
    char text[16];
    snprintf(text, sizeof(text), "0%o", static_cast<unsigned>(mode));
    return text;
}

// The permission bits as ls would show them in octal, or "none" without a file.
std::string ModeOf(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? Octal(info.st_mode & 07777) : "none";
}

// Lets no file grow past a few bytes while it lives; SIGXFSZ would otherwise end the process.
class CFileSizeLimit
{
public:
    CFileSizeLimit()
    {
        getrlimit(RLIMIT_FSIZE, &previous);
        previousHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limited = previous;
        limited.rlim_cur = 4;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~CFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit previous{};
    void (*previousHandler)(int) = SIG_DFL;
};

class WholeSaves : public ::testing::Test
{
protected:
    void TearDown() override
    {
        umask(previousMask);
        _mm_setcsr(mxcsr);
    }

    const unsigned mxcsr = _mm_getcsr();
    const mode_t previousMask = umask(027);
    CScopedSupportRoot root;
    CScopedTestProduct product{kProductComp};
    os::CFakeDialogs dialogs;
    os::CScopedDialogs scopedDialogs{&dialogs};
};

TEST_F(WholeSaves, ASaveThatFailsPartWayKeepsTheOldFileAndLeavesNoOther)
{
    const std::string folder = root.Path() + "/Tesselforge/VX-Comp";
    std::filesystem::create_directories(folder);
    CPlugin effect(nullptr);
    CModulePresetMenu modules(&effect, 1, VSTGUI::CRect(0, 0, 160, 22), nullptr, "Tesselforge/VX-Comp/Plug-In Presets",
                              "00-User Presets", ".preset");
    CPreferences preferences(&effect);
    const std::string prefs = folder + "/Prefs.txt";

    const struct
    {
        const char* what;
        std::string path;
        std::string newPath;  // empty: the file has one place only
        std::function<void(const std::string&)> save;
        size_t alerts;  // per failed save
    } savers[] = {
        {"effect preset", folder + "/Warm.preset", folder + "/New.preset",
         [&](const std::string& p) { effect.SavePreset(p.c_str()); }, 1},
        {"module preset", folder + "/Module.preset", folder + "/New Module.preset",
         [&](const std::string& p) { modules.SavePreset(p); }, 1},
        {"MIDI map", folder + "/Map.map", folder + "/New.map",
         [&](const std::string& p) { effect.SaveMidiMap(p.c_str()); }, 1},
        {"preferences", prefs, "", [&](const std::string&) { preferences.Save(); }, 0},
    };
    for (const auto& s : savers)
    {
        SCOPED_TRACE(s.what);
        dialogs.calls.clear();
        s.save(s.path);
        ASSERT_TRUE(dialogs.calls.empty());
        EXPECT_EQ(ModeOf(s.path), "0640");  // as a plain create makes it under the mask
        const Bytes saved = ReadFile(s.path);
        ASSERT_GT(saved.size(), 4u);
        const std::set<std::string> names = NamesIn(folder);
        {
            CFileSizeLimit limit;
            s.save(s.path);
            if (!s.newPath.empty())
                s.save(s.newPath);
        }
        EXPECT_EQ(ReadFile(s.path), saved);
        EXPECT_EQ(NamesIn(folder), names);  // neither the new file nor a temporary one
        EXPECT_EQ(dialogs.calls.size(), s.alerts * (s.newPath.empty() ? 1 : 2));
    }
    // A failed save is no save: the effect still names the preset it saved last.
    EXPECT_EQ(effect.GetCurrentProgramName(), "Warm");
    EXPECT_EQ(modules.GetCurrentPresetPath(), folder + "/Module.preset");
}

// A save over a file keeps who may read and write it, as writing in place did; only a new file
// takes its mode from the mask.
TEST_F(WholeSaves, ASaveOverAFileKeepsItsModeAndANewFileFollowsTheMask)
{
    const std::string folder = root.Path() + "/Tesselforge/VX-Comp";
    std::filesystem::create_directories(folder);
    CPlugin effect(nullptr);
    CPreferences preferences(&effect);
    const struct
    {
        const char* what;
        std::string path;
        std::function<void(const std::string&)> save;
    } writers[] = {
        {"effect preset", folder + "/Warm.preset", [&](const std::string& p) { effect.SavePreset(p.c_str()); }},
        {"MIDI map", folder + "/Map.map", [&](const std::string& p) { effect.SaveMidiMap(p.c_str()); }},
        {"preferences", folder + "/Prefs.txt", [&](const std::string&) { preferences.Save(); }},
    };
    const Bytes stale{1, 2, 3};
    for (const auto& w : writers)
    {
        SCOPED_TRACE(w.what);
        for (const auto& [mask, created] : {std::pair<mode_t, const char*>{022, "0644"}, {077, "0600"}})
        {
            std::filesystem::remove(w.path);
            umask(mask);
            w.save(w.path);
            EXPECT_EQ(ModeOf(w.path), created) << "umask " << Octal(mask);
        }
        const Bytes saved = ReadFile(w.path);
        ASSERT_GT(saved.size(), stale.size());
        umask(022);  // a mask that would give neither mode below
        for (mode_t mode : {0600, 0664})
        {
            ASSERT_EQ(chmod(w.path.c_str(), mode), 0);
            WriteFile(w.path, stale);  // in place: the mode stays
            w.save(w.path);
            EXPECT_EQ(ModeOf(w.path), Octal(mode));
            EXPECT_EQ(ReadFile(w.path), saved);
        }
    }
    EXPECT_TRUE(dialogs.calls.empty());
}

// What writing in place did stays: a link keeps pointing at the file it names, which takes the
// save, and a write-protected preset is not replaced.
TEST_F(WholeSaves, ALinkKeepsItsTargetAndAProtectedFileStays)
{
    CPlugin effect(nullptr);
    const std::string target = root.Path() + "/Shared.preset", link = root.Path() + "/Linked.preset";
    WriteFile(target, Bytes{1, 2, 3});
    std::filesystem::create_symlink(target, link);
    effect.SavePreset(link.c_str());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile(target).size(), 2120u);
    EXPECT_TRUE(dialogs.calls.empty());

    // In a process of its own, as a user that a file mode binds (root writes any file).
    const std::string locked = root.Path() + "/Factory.preset";
    WriteFile(locked, Bytes{1, 2, 3});
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    ASSERT_EQ(chmod(root.Path().c_str(), 0777), 0);
    dialogs.calls.clear();
    const pid_t child = fork();
    if (child == 0)
    {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        effect.SavePreset(locked.c_str());
        _exit(ReadFile(locked) == Bytes{1, 2, 3} && dialogs.calls.size() == 1 ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace

/*
 * Checks the operating-system service layer: tick timing through an installed clock, the setters
 * that swap a service and return the previous one, dialogs and the launcher driven through
 * scripted zenity and xdg-open programs placed first on PATH, recursive folder creation, XDG
 * folder lookup and screen size. Each scripted program records its arguments as zero-terminated
 * strings in a log. ReadArguments splits that log back into a vector, so a test compares exactly
 * what the service passed. Environment variables are changed through CScopedEnv objects that hold
 * only for their scope. Each temporary folder is removed together with its CTempDir.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Platform/os/Clock.h"
#include "Platform/os/Dialogs.h"
#include "Platform/os/FileManager.h"
#include "Platform/os/Launcher.h"
#include "Platform/os/MainScreen.h"
#include "Platform/os/OsDoubles.h"
#include "Platform/os/SupportFolder.h"
#include "Platform/os/UserFolders.h"
#include "PlexSDK/utilities/Timing.h"
#include "tests/support/ScopedEnv.h"

namespace fs = std::filesystem;

namespace {

// Owns a new private folder under the system temp directory for one test, and deletes it with
// everything in it on destruction.
class CTempDir
{
public:
    CTempDir()
    {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // buffer; afterwards it holds the path that was created.
        std::string pattern = (fs::temp_directory_path() / "vx-os-XXXXXX").string();
        // On failure path stays empty. The fixtures check this with ASSERT_FALSE before using the
        // folder, and an empty path keeps the destructor from removing anything.
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~CTempDir()
    {
        // The error_code overload keeps cleanup from throwing out of a destructor when removal
        // fails.
        std::error_code ignored;
        if (!path.empty())
            fs::remove_all(path, ignored);
    }
    std::string path;
};

void WriteScript(const std::string& file, const std::string& body)
{
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before its permissions change and before anything runs it.
    std::ofstream(file) << "#!/bin/sh\n" << body;
    // owner_all gives the owner read, write and execute, which lets the shell start the script
    // when it finds it on PATH.
    fs::permissions(file, fs::perms::owner_all);
}

std::string ReadFile(const std::string& file)
{
    // Binary mode keeps the zero bytes that separate logged arguments.
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Arguments the fake programs logged, separated by zero bytes.
std::vector<std::string> ReadArguments(const std::string& file)
{
    std::vector<std::string> args;
    std::string all = ReadFile(file);
    size_t start = 0;
    // Each argument ends at its own zero byte, and text after the last zero is dropped; an empty
    // or missing file gives an empty vector. For "a\0b c\0" the result is {"a", "b c"}.
    for (size_t end; (end = all.find('\0', start)) != std::string::npos; start = end + 1)
        args.push_back(all.substr(start, end - start));
    return args;
}

// Holds quotes, a command substitution, backticks, an ampersand and markup tags, so a test can see
// whether any of them was interpreted instead of passed through as plain text.
const char* const TRICKY = "it's \"quoted\" $(touch pwned) `x` & <b>bold</b>";

// --- Timing --------------------------------------------------------------------------------

TEST(TimingTest, ElapsedMillisecondsBetweenCalls)
{
    os::CFakeClock clock;
    // Reads made through os::Clock() come from this object until the scope ends.
    os::CScopedClock installed(&clock);
    clock.ticks = 5000000000ull;
    Dodu::CTiming timing;
    // The clock's default timebase is 1/1, so one tick is one nanosecond.
    EXPECT_DOUBLE_EQ(timing.nanosecondsPerTick, 1.0);
    EXPECT_EQ(timing.start, 5000000000ll);
    EXPECT_EQ(timing.last, timing.start);

    clock.ticks += 16666667;
    // 16666667 ticks at 1 ns each are 16.666667 ms. The interval is measured from last, which the
    // call then moves to the current tick.
    EXPECT_FLOAT_EQ(timing.GetElapsedMs(), 16.666667f);
    EXPECT_EQ(timing.last, 5016666667ll);
    // No ticks have passed since the previous call, so the interval is zero.
    EXPECT_FLOAT_EQ(timing.GetElapsedMs(), 0.f);
    clock.ticks += 1500;
    // 1500 ns is 0.0015 ms, and start stays where construction put it.
    EXPECT_FLOAT_EQ(timing.GetElapsedMs(), 0.0015f);
    EXPECT_EQ(timing.start, 5000000000ll);
}

TEST(TimingTest, FractionalTimebaseIsNotTruncated)
{
    os::CFakeClock clock;
    os::CScopedClock installed(&clock);
    clock.timebase = {125, 3};  // 41.67 ns per tick; integer division would give 41
    clock.ticks = 0;
    Dodu::CTiming timing;
    EXPECT_DOUBLE_EQ(timing.nanosecondsPerTick, 125.0 / 3.0);
    clock.ticks = 24000000;  // one second
    // 24000000 ticks × 125/3 ns = 1e9 ns = 1000 ms; at 41 ns per tick the result would be 984 ms.
    EXPECT_NEAR(timing.GetElapsedMs(), 1000.f, 1e-3f);
}

TEST(TimingTest, RealClockIsMonotonicNanoseconds)
{
    os::CTimebase timebase = os::Clock().Timebase();
    // A 1/1 timebase means the real clock counts in nanoseconds, so a 2 ms sleep must add at least
    // 2000000 ticks.
    EXPECT_EQ(timebase.numerator, 1u);
    EXPECT_EQ(timebase.denominator, 1u);
    uint64_t a = os::Clock().Ticks();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    uint64_t b = os::Clock().Ticks();
    EXPECT_GE(b - a, 2000000u);
}

// --- Setters -------------------------------------------------------------------------------

TEST(OsServiceSetters, ReturnPreviousAndRestoreDefault)
{
    os::IDialogs* real = &os::Dialogs();
    os::CFakeDialogs fake;
    {
        // The scoped installer swaps the fake in and restores the previous service when the block
        // ends.
        os::CScopedDialogs installed(&fake);
        EXPECT_EQ(&os::Dialogs(), &fake);
    }
    EXPECT_EQ(&os::Dialogs(), real);
    // SetDialogs returns the service it replaces, and passing nullptr brings back the built-in
    // one.
    EXPECT_EQ(os::SetDialogs(&fake), real);
    EXPECT_EQ(os::SetDialogs(nullptr), &fake);
    EXPECT_EQ(&os::Dialogs(), real);

    std::string previous = os::SetSupportFolderRoot("/tmp/elsewhere");
    EXPECT_EQ(os::SupportFolderRoot(), "/tmp/elsewhere");
    EXPECT_EQ(os::SetSupportFolderRoot(previous), "/tmp/elsewhere");
    // An empty root restores the default, which is the XDG data home.
    EXPECT_EQ(os::SetSupportFolderRoot(""), previous);
    EXPECT_EQ(os::SupportFolderRoot(), os::XdgDataHome());
}

// --- Dialogs -------------------------------------------------------------------------------

class RealDialogs : public ::testing::Test
{
protected:
    // Every test here needs the temporary folder, so a failed mkdtemp stops the test at once.
    void SetUp() override { ASSERT_FALSE(dir.path.empty()); }

    // A stand-in zenity on PATH that logs its arguments and prints a scripted answer.
    void InstallFakeZenity(const std::string& answer, int exitCode)
    {
        log = dir.path + "/args";
        // The script overwrites the log on each run, so the log shows only the latest call. It
        // then prints the answer on standard output and exits with the given status, which is how
        // zenity reports the button that was pressed.
        WriteScript(dir.path + "/zenity",
                    "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + log + "'\n"
                    "printf '%s\\n' '" + answer + "'\nexit " + std::to_string(exitCode) + "\n");
    }

    CTempDir dir;
    std::string log;
    // Unsets WAYLAND_DISPLAY for every test in the fixture, so each test sets up the display only
    // through DISPLAY.
    CScopedEnv noWayland{"WAYLAND_DISPLAY", nullptr};
};

TEST_F(RealDialogs, WithoutDisplayAnswerDefaultsAndWriteOneLine)
{
    CScopedEnv noDisplay("DISPLAY", nullptr);
    os::IDialogs& dialogs = os::Dialogs();
    std::string chosen = "unchanged";

    testing::internal::CaptureStderr();
    // With no display the alert does not block. It returns true and prints one stderr line made of
    // the title, a colon and the text, with the newline in the text turned into a space.
    bool answer = dialogs.Alert("Save Preset", "Could not write\nthe file", true);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(answer);
    EXPECT_EQ(err, "Save Preset: Could not write the file\n");

    testing::internal::CaptureStderr();
    // Both panels report a cancel and each prints one stderr line, leaving the chosen string
    // untouched.
    EXPECT_FALSE(dialogs.OpenPanel("/tmp", "preset", chosen));
    EXPECT_FALSE(dialogs.SavePanel("/tmp", "preset", "Warm", chosen));
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2);
    EXPECT_EQ(chosen, "unchanged");
}

TEST_F(RealDialogs, WithoutZenityAnswerDefaults)
{
    CScopedEnv display("DISPLAY", ":0");
    // DISPLAY is set, but PATH holds only the empty temp folder, so zenity cannot be found and
    // each call falls back to its default answer with one stderr line.
    CScopedEnv path("PATH", dir.path.c_str());  // an empty folder: no zenity
    std::string chosen;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(os::Dialogs().Alert("T", "x", false));
    // A null folder and a null type are accepted.
    EXPECT_FALSE(os::Dialogs().OpenPanel(nullptr, nullptr, chosen));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2);
}

TEST_F(RealDialogs, AlertPassesTextVerbatimAndReadsButton)
{
    CScopedEnv display("DISPLAY", ":0");
    // The temp folder comes first, so its zenity is found before any installed one.
    CScopedEnv path("PATH", (dir.path + ":/usr/bin:/bin").c_str());

    InstallFakeZenity("", 1);  // Cancel
    // Exit status 1 is the cancel button, so a two-button alert answers false.
    EXPECT_FALSE(os::Dialogs().Alert(TRICKY, TRICKY, true));
    std::vector<std::string> args = ReadArguments(log);
    EXPECT_NE(std::find(args.begin(), args.end(), "--question"), args.end());
    // --no-markup keeps the tags in TRICKY as literal text, and the title and the text each arrive
    // as a single argument.
    EXPECT_NE(std::find(args.begin(), args.end(), "--no-markup"), args.end());
    EXPECT_NE(std::find(args.begin(), args.end(), std::string("--title=") + TRICKY), args.end());
    EXPECT_NE(std::find(args.begin(), args.end(), std::string("--text=") + TRICKY), args.end());
    // No file named pwned appears in the working directory, so no shell ran the command
    // substitution.
    EXPECT_FALSE(fs::exists("pwned"));

    InstallFakeZenity("", 0);
    EXPECT_TRUE(os::Dialogs().Alert("T", "x", true));
    InstallFakeZenity("", 1);  // closing a one-button alert still answers its button
    // A one-button alert uses --info and answers true even on status 1.
    EXPECT_TRUE(os::Dialogs().Alert("T", "x", false));
    args = ReadArguments(log);
    EXPECT_NE(std::find(args.begin(), args.end(), "--info"), args.end());
}

TEST_F(RealDialogs, PanelsReadChosenPathFromZenity)
{
    CScopedEnv display("DISPLAY", ":0");
    CScopedEnv path("PATH", (dir.path + ":/usr/bin:/bin").c_str());
    std::string chosen;

    InstallFakeZenity("/home/me/My Presets/a b.preset", 0);
    ASSERT_TRUE(os::Dialogs().OpenPanel("/home/me", "preset", chosen));
    EXPECT_EQ(chosen, "/home/me/My Presets/a b.preset");
    std::vector<std::string> args = ReadArguments(log);
    // The folder is passed with a trailing slash and no file name, and the type becomes a glob
    // filter.
    EXPECT_EQ(args, (std::vector<std::string>{"--file-selection", "--filename=/home/me/",
                                              "--file-filter=*.preset"}));

    // The save panel adds the allowed type when the typed name lacks it.
    InstallFakeZenity("/home/me/Warm", 0);
    ASSERT_TRUE(os::Dialogs().SavePanel("/home/me", "preset", "Cold", chosen));
    // The type is added to the name zenity printed, not to the default name Cold that was passed
    // in.
    EXPECT_EQ(chosen, "/home/me/Warm.preset");
    args = ReadArguments(log);
    EXPECT_EQ(args, (std::vector<std::string>{"--file-selection", "--save", "--confirm-overwrite",
                                              "--filename=/home/me/Cold",
                                              "--file-filter=*.preset"}));

    chosen = "unchanged";
    InstallFakeZenity("", 1);
    // With a null folder, type and name, only the three fixed options are passed. A cancelled save
    // leaves chosen unchanged.
    EXPECT_FALSE(os::Dialogs().SavePanel(nullptr, nullptr, nullptr, chosen));
    EXPECT_EQ(ReadArguments(log),
              (std::vector<std::string>{"--file-selection", "--save", "--confirm-overwrite"}));
    EXPECT_EQ(chosen, "unchanged");
}

// zenity asks before replacing the name as typed; a file that exists only under the added
// type is asked about separately, and declining cancels the save.
TEST_F(RealDialogs, SavePanelAsksBeforeReplacingUnderTheAddedType)
{
    CScopedEnv display("DISPLAY", ":0");
    CScopedEnv path("PATH", (dir.path + ":/usr/bin:/bin").c_str());
    const std::string existing = dir.path + "/Warm.preset";
    std::ofstream(existing) << "old";
    const std::string answers = dir.path + "/replace";
    // This script logs only a --question call and answers it with the status stored in the answers
    // file. For the file selection it prints dir/Warm without the type.
    WriteScript(dir.path + "/zenity",
                "if [ \"$1\" = --question ]; then printf '%s\\0' \"$@\" > '" + dir.path +
                    "/question'; exit $(cat '" + answers + "'); fi\n"
                    "printf '%s\\n' '" + dir.path + "/Warm'\n");
    std::string chosen = "unchanged";

    std::ofstream(answers) << "1";
    // Status 1 declines replacing Warm.preset, so the save is cancelled and chosen keeps its
    // value.
    EXPECT_FALSE(os::Dialogs().SavePanel(dir.path.c_str(), "preset", "", chosen));
    EXPECT_EQ(chosen, "unchanged");
    std::vector<std::string> question = ReadArguments(dir.path + "/question");
    EXPECT_NE(std::find(question.begin(), question.end(),
                        "--text=A file named \"Warm.preset\" already exists. Do you want to replace it?"),
              question.end());

    std::ofstream(answers) << "0";
    // Status 0 accepts, and chosen becomes the full path with the type added.
    ASSERT_TRUE(os::Dialogs().SavePanel(dir.path.c_str(), "preset", "", chosen));
    EXPECT_EQ(chosen, existing);

    fs::remove(existing);
    fs::remove(dir.path + "/question");
    // With the file gone the panel must not ask, which the missing question log shows.
    ASSERT_TRUE(os::Dialogs().SavePanel(dir.path.c_str(), "preset", "", chosen));
    EXPECT_FALSE(fs::exists(dir.path + "/question"));  // nothing to replace: no question
}

// --- Launcher ------------------------------------------------------------------------------

class RealLauncher : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.path.empty());
        log = dir.path + "/args";
        // Written then renamed, so the test never reads half a log.
        WriteScript(dir.path + "/xdg-open",
                    "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + log + ".part'\n"
                    "mv '" + log + ".part' '" + log + "'\n");
    }

    // The launcher does not wait for xdg-open; poll for its log instead.
    std::vector<std::string> WaitForArguments()
    {
        // Polls every 10 ms for up to 1000 rounds, about ten seconds. If the log never appears,
        // the read gives an empty vector and the comparison fails instead of hanging.
        for (int i = 0; i < 1000 && !fs::exists(log); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::vector<std::string> args = ReadArguments(log);
        // Removing the log means the next wait sees only the next launch.
        fs::remove(log);
        return args;
    }

    CTempDir dir;
    std::string log;
};

TEST_F(RealLauncher, StartsXdgOpenWithOneVerbatimArgument)
{
    CScopedEnv path("PATH", (dir.path + ":/usr/bin:/bin").c_str());
    std::string document = std::string("/tmp/") + TRICKY + ".pdf";
    // A return of 0 means xdg-open was started, and the document path containing TRICKY reaches it
    // as one unchanged argument.
    ASSERT_EQ(os::Launcher().OpenDocument(document.c_str()), 0);
    EXPECT_EQ(WaitForArguments(), std::vector<std::string>{document});

    ASSERT_EQ(os::Launcher().OpenUrl("https://example.com/?a=1&b=2"), 0);
    EXPECT_EQ(WaitForArguments(), std::vector<std::string>{"https://example.com/?a=1&b=2"});

    // A leading dash must not reach xdg-open as an option.
    ASSERT_EQ(os::Launcher().RevealFolder("--help"), 0);
    // The launcher puts "./" in front of a name that starts with a dash.
    EXPECT_EQ(WaitForArguments(), std::vector<std::string>{"./--help"});
}

TEST_F(RealLauncher, MissingXdgOpenIsAnError)
{
    CTempDir empty;
    CScopedEnv path("PATH", empty.path.c_str());
    // With no xdg-open on PATH the error is ENOENT.
    EXPECT_EQ(os::Launcher().OpenUrl("https://example.com"), ENOENT);
    // A null document also fails, with a nonzero code.
    EXPECT_NE(os::Launcher().OpenDocument(nullptr), 0);
}

// --- Folder creation -----------------------------------------------------------------------

TEST(RealFileManager, CreatesEveryMissingFolderLikeMkdirP)
{
    CTempDir dir;
    os::IFileManager& files = os::FileManager();
    // Holds a "..", a doubled slash and spaces; the folder must exist at the path these resolve
    // to.
    const std::string deep = dir.path + "/Tesselforge/VX-Comp/../VX-Comp//Plug-In Presets/00-User Presets";
    EXPECT_TRUE(files.CreateFolders(deep.c_str()));
    EXPECT_TRUE(fs::is_directory(dir.path + "/Tesselforge/VX-Comp/Plug-In Presets/00-User Presets"));
    // Folders that already exist count as success.
    EXPECT_TRUE(files.CreateFolders(deep.c_str()));  // already there

    std::ofstream(dir.path + "/file") << "x";
    // A regular file in the middle of the path or at its end makes creation fail, and so do an
    // empty path and null.
    EXPECT_FALSE(files.CreateFolders((dir.path + "/file/sub").c_str()));
    EXPECT_FALSE(files.CreateFolders((dir.path + "/file").c_str()));
    EXPECT_FALSE(files.CreateFolders(""));
    EXPECT_FALSE(files.CreateFolders(nullptr));
}

// --- User folders and screen ---------------------------------------------------------------

TEST(RealUserFolders, FollowXdgSettings)
{
    CTempDir home;
    // HOME points at the temp folder and XDG_CONFIG_HOME is unset, so user-dirs.dirs is read from
    // HOME/.config.
    CScopedEnv homeVar("HOME", home.path.c_str());
    CScopedEnv noConfig("XDG_CONFIG_HOME", nullptr);
    // The support root is the same folder: presets and preferences live in the user's data.
    {
        CScopedEnv data("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(os::UserFolders().LibraryFolder(), home.path + "/.local/share");
        EXPECT_EQ(os::SupportFolderRoot(), home.path + "/.local/share");
        // A relative XDG_DATA_HOME falls back to HOME/.local/share, for the library folder and the
        // support root alike.
        CScopedEnv relative("XDG_DATA_HOME", "relative/data");  // not absolute: ignored
        EXPECT_EQ(os::UserFolders().LibraryFolder(), home.path + "/.local/share");
        EXPECT_EQ(os::SupportFolderRoot(), home.path + "/.local/share");
    }
    {
        CScopedEnv data("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(os::UserFolders().LibraryFolder(), "/srv/data");
        EXPECT_EQ(os::SupportFolderRoot(), "/srv/data");
    }

    // Without user-dirs.dirs the desktop is HOME/Desktop.
    EXPECT_EQ(os::UserFolders().DesktopFolder(), home.path + "/Desktop");
    fs::create_directories(home.path + "/.config");
    // The comment line and the other key are skipped, and $HOME in the quoted value is replaced by
    // the home folder.
    std::ofstream(home.path + "/.config/user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
           "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
    EXPECT_EQ(os::UserFolders().DesktopFolder(), home.path + "/Schreibtisch");
    // An absolute value is taken as written.
    std::ofstream(home.path + "/.config/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"/data/desk\"\n";
    EXPECT_EQ(os::UserFolders().DesktopFolder(), "/data/desk");
}

TEST(RealMainScreen, NoDisplayGivesZero)
{
    CScopedEnv noDisplay("DISPLAY", nullptr);
    // Without DISPLAY the screen size is reported as 0 by 0.
    EXPECT_EQ(os::MainScreen().Width(), 0);
    EXPECT_EQ(os::MainScreen().Height(), 0);
}

}  // namespace

/*
 * Tests the path helpers, the rebuilding of preset paths under the support folder, the file
 * panels, alerts, URL launching and screen and folder queries. OS services are replaced by fakes
 * that record each call and supply answers, and scoped installers put each fake in place only for
 * the lifetime of the installer. Path tests compare plain strings. Reconstruct tests set a support
 * root and restore the previous one in TearDown. Panel tests check what the fake was asked and
 * what ends up in the caller's buffer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Platform/os/OsDoubles.h"
#include "Platform/os/SupportFolder.h"
#include "PlexSDK/utilities/AlertDialog.h"
#include "PlexSDK/utilities/FileUtils.h"

namespace {

struct CPathCase
{
    const char* path;
    const char* dir;
    const char* name;
    const char* extension;
};

TEST(FileUtilsPaths, SplitOnEitherSeparator)
{
    // Without a separator, the "dir" is the whole path. The extension starts at the last dot
    // anywhere, even before a separator ("/a.b/c" gives ".b/c"), while the name is cut at a dot
    // only after the last separator of either kind.
    const CPathCase cases[] = {
        {"/a/b/name.preset", "/a/b", "name", ".preset"},
        {"C:\\Presets\\Warm.preset", "C:\\Presets", "Warm", ".preset"},
        {"Warm.preset", "Warm.preset", "Warm", ".preset"},
        {"name", "name", "name", ""},
        {"/a.b/c", "/a.b", "c", ".b/c"},
        {"/x/archive.tar.gz", "/x", "archive.tar", ".gz"},
        {"/a/mixed\\sep.txt", "/a/mixed", "sep", ".txt"},
        {"", "", "", ""},
    };
    for (const CPathCase& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileUtils::ExtractDirPath(c.path), c.dir);
        EXPECT_EQ(FileUtils::ExtractFileName(c.path), c.name);
        EXPECT_EQ(FileUtils::ExtractExtension(c.path), c.extension);
    }
}

TEST(FileUtilsPaths, RemoveDoubleSlashes)
{
    // Forward-slash pairs collapse anywhere, even at the start. A backslash pair is kept when it
    // starts at index 0 or 1 and collapsed from index 2 on.
    const std::pair<const char*, const char*> cases[] = {
        {"a//b", "a/b"},
        {"a///b", "a//b"},            // the scan does not look back at the slash it left
        {"a////b", "a//b"},
        {"//a//b//", "/a/b/"},
        {"\\\\server\\a\\\\b", "\\\\server\\a\\b"},  // a leading pair names a server
        {"ab\\\\c", "ab\\c"},
        {"a\\\\b", "a\\\\b"},          // a pair before position 2 stays
        {"plain/path", "plain/path"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileUtils::RemoveDoubleSlashes(c.first), c.second) << c.first;
}

// SetSupportFolderRoot returns the root it replaced, and TearDown puts that root back so later
// tests see the original.
class FileUtilsReconstruct : public ::testing::Test
{
protected:
    void SetUp() override { previousRoot = os::SetSupportFolderRoot("/tmp/support"); }
    void TearDown() override { os::SetSupportFolderRoot(previousRoot); }
    std::string previousRoot;
};

// From the product folder onward the path is kept with every separator turned into '/' and placed
// under the root. Whatever came before the product folder is dropped.
TEST_F(FileUtilsReconstruct, MovesForeignPathUnderThisSupportRoot)
{
    EXPECT_EQ(FileUtils::ReconstructPBPathFromChunk(
                  "C:\\Users\\me\\Tesselforge\\VX-Comp\\00-User Presets\\Warm.preset",
                  "Tesselforge/VX-Comp"),
              "/tmp/support/Tesselforge/VX-Comp/00-User Presets/Warm.preset");
    EXPECT_EQ(FileUtils::ReconstructPBPathFromChunk("/Volumes/Old/Tesselforge/VX-Comp/Warm.preset",
                                                    "Tesselforge/VX-Comp"),
              "/tmp/support/Tesselforge/VX-Comp/Warm.preset");
}

TEST_F(FileUtilsReconstruct, PathWithoutProductFolderOnlyConvertsSeparators)
{
    // The product folder does not occur here, so backslashes only become slashes and nothing
    // moves.
    EXPECT_EQ(FileUtils::ReconstructPBPathFromChunk("D:\\Other\\x.preset", "VX-Comp"),
              "D:/Other/x.preset");
    // Nothing after the product folder: nothing to move.
    EXPECT_EQ(FileUtils::ReconstructPBPathFromChunk("/a/VX-Comp", "VX-Comp"), "/a/VX-Comp");
}

// The dot in "v1.2" belongs to a folder, so "Warm" keeps no extension and the folder name is
// copied unchanged.
TEST_F(FileUtilsReconstruct, DotInFolderNameIsNotTakenAsExtension)
{
    EXPECT_EQ(FileUtils::ReconstructPBPathFromChunk("/old/VX-Comp/v1.2/Warm", "VX-Comp"),
              "/tmp/support/VX-Comp/v1.2/Warm");
}

// Members are built in order and destroyed in reverse, so the fake is installed after it exists
// and uninstalled before it is destroyed.
class FileUtilsPanels : public ::testing::Test
{
protected:
    os::CFakeDialogs dialogs;
    os::CScopedDialogs installed{&dialogs};
};

TEST_F(FileUtilsPanels, SaveOffersTypeWithoutDotAndCopiesChoice)
{
    // The panel is given the extension without its leading dot, and the folder and default name
    // unchanged.
    dialogs.panelChoice = "/home/me/Warm.preset";
    char path[2048] = "untouched";
    ASSERT_TRUE(FileUtils::ShowSaveFileDialog(path, "/home/me", sizeof(path), "Save As", ".preset",
                                              "Warm"));
    EXPECT_STREQ(path, "/home/me/Warm.preset");
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, "save");
    EXPECT_EQ(dialogs.calls[0].extension, "preset");
    EXPECT_EQ(dialogs.calls[0].folder, "/home/me");
    EXPECT_EQ(dialogs.calls[0].defaultName, "Warm");
}

TEST_F(FileUtilsPanels, LoadStartsInFolderOfCurrentPathAndStripsOneDot)
{
    // The panel opens in the folder of the path already in the buffer. Of the two leading dots in
    // "..map", only one is removed.
    dialogs.panelChoice = "/x/y.map";
    char path[64] = "/presets/old/file.map";
    ASSERT_TRUE(FileUtils::ShowLoadFileDialog(path, sizeof(path), "Load", "..map"));
    EXPECT_STREQ(path, "/x/y.map");
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, "open");
    EXPECT_EQ(dialogs.calls[0].folder, "/presets/old");
    EXPECT_EQ(dialogs.calls[0].extension, ".map");
}

// A cut path would name another file, perhaps in another folder: a choice that does not fit
// with its terminator is no choice, and a save made of it is a failed save.
TEST_F(FileUtilsPanels, AChoiceThatDoesNotFitIsNoChoice)
{
    // With a size of 8, a choice fits only if it is at most 7 bytes. "/a/b/cd" is 7 bytes and
    // fits, "/a/b/cde" is 8, and the last case is also 8 bytes, counting its two escaped bytes.
    const struct
    {
        const char* choice;
        bool fits;
    } cases[] = {{"/a/b/cd", true}, {"/a/b/cde", false}, {"/a/very/long/chosen/path.preset", false},
                 {"/abcd\xC3\xA9z", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.choice);
        dialogs.panelChoice = c.choice;
        char buffer[12];
        // Bytes 8 to 11 stay 'X' to show nothing is written past size. A failed choice leaves an
        // empty string. Only a failed save adds the "File cannot be saved" alert.
        memset(buffer, 'X', sizeof(buffer));
        buffer[0] = '\0';
        const int size = 8;  // the caller's buffer is smaller than the array: the rest must stay
        for (bool save : {true, false})
        {
            dialogs.calls.clear();
            const bool chosen = save ? FileUtils::ShowSaveFileDialog(buffer, nullptr, size, nullptr, nullptr, nullptr)
                                     : FileUtils::ShowLoadFileDialog(buffer, size, nullptr, nullptr);
            EXPECT_EQ(chosen, c.fits);
            EXPECT_STREQ(buffer, c.fits ? c.choice : "");
            for (int i = size; i < 12; ++i)
                EXPECT_EQ(buffer[i], 'X') << i;
            const bool alerted = dialogs.calls.size() == 2 && dialogs.calls[1].kind == "alert" &&
                                 dialogs.calls[1].title == "File cannot be saved";
            EXPECT_EQ(alerted, save && !c.fits);
            EXPECT_EQ(dialogs.calls.size(), save && !c.fits ? 2u : 1u);
        }
    }
}

TEST_F(FileUtilsPanels, CancelLeavesBufferUnchanged)
{
    // A panel that is not confirmed acts as cancel: both calls return false and the buffer keeps
    // its text.
    dialogs.panelConfirms = false;
    char path[32] = "/keep/me.preset";
    EXPECT_FALSE(FileUtils::ShowLoadFileDialog(path, sizeof(path), nullptr, "preset"));
    EXPECT_FALSE(FileUtils::ShowSaveFileDialog(path, "/f", sizeof(path), nullptr, "preset", "n"));
    EXPECT_STREQ(path, "/keep/me.preset");
}

TEST_F(FileUtilsPanels, NullBufferOrNoRoomShowsNoPanel)
{
    // A null buffer or a size of 0 returns false before any panel is shown.
    char path[4] = "abc";
    EXPECT_FALSE(FileUtils::ShowLoadFileDialog(nullptr, 10, nullptr, nullptr));
    EXPECT_FALSE(FileUtils::ShowSaveFileDialog(nullptr, nullptr, 10, nullptr, nullptr, nullptr));
    EXPECT_FALSE(FileUtils::ShowLoadFileDialog(path, 0, nullptr, nullptr));
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_STREQ(path, "abc");
}

TEST(AlertDialogTest, AnswersDefaultButtonOrCancel)
{
    os::CFakeDialogs dialogs;
    os::CScopedDialogs installed(&dialogs);
    // A one-button alert returns true even when the fake answers Cancel. With a Cancel button, the
    // answer is passed through.
    dialogs.alertAnswer = false;  // the user presses Cancel
    EXPECT_TRUE(AlertDialog("Save", "Could not write", false));  // its only button
    EXPECT_FALSE(AlertDialog("Save", "Replace?", true));
    dialogs.alertAnswer = true;
    EXPECT_TRUE(AlertDialog("Save", "Replace?", true));
    ASSERT_EQ(dialogs.calls.size(), 3u);
    EXPECT_EQ(dialogs.calls[0].title, "Save");
    EXPECT_EQ(dialogs.calls[0].text, "Could not write");
    EXPECT_FALSE(dialogs.calls[0].withCancel);
    EXPECT_TRUE(dialogs.calls[1].withCancel);
}

TEST(LaunchUrlTest, RejectsWhatIsNoUrlAndPassesTheRestOn)
{
    os::CFakeLauncher launcher;
    os::CScopedLauncher installed(&launcher);
    // Null gives -1, and every malformed string gives -50 without reaching the launcher. A valid
    // URL returns the launcher's status (0, then 2), and the launcher receives it with a "url:"
    // prefix.
    EXPECT_EQ(FileUtils::LaunchURL(nullptr), -1);
    const char* invalid[] = {"", "no scheme", "www.example.com", "http://a b", "http://a\tb",
                             "http://caf\xC3\xA9.fr", "-x:y", "http://a/%zz", "http://a\"b"};
    for (const char* url : invalid)
        EXPECT_EQ(FileUtils::LaunchURL(url), -50) << url;
    EXPECT_TRUE(launcher.opened.empty());

    EXPECT_EQ(FileUtils::LaunchURL("https://example.com/a?b=c&d=%20#top"), 0);
    launcher.status = 2;
    EXPECT_EQ(FileUtils::LaunchURL("mailto:someone@example.com"), 2);
    ASSERT_EQ(launcher.opened.size(), 2u);
    EXPECT_EQ(launcher.opened[0], "url:https://example.com/a?b=c&d=%20#top");
}

TEST(FileUtilsDesktop, FoldersAndScreenComeFromServices)
{
    // Folders and screen size come straight from the installed fakes. The Windows user directory
    // is empty here.
    os::CFakeUserFolders folders;
    os::CFakeMainScreen screen;
    os::CScopedUserFolders installedFolders(&folders);
    os::CScopedMainScreen installedScreen(&screen);
    screen.width = 1920;
    screen.height = 1080;
    EXPECT_EQ(FileUtils::GetMacUserLibraryDirectory(), folders.library);
    EXPECT_EQ(FileUtils::GetMacUserDesktopDirectory(), folders.desktop);
    EXPECT_EQ(FileUtils::GetScreenWidth(), 1920);
    EXPECT_EQ(FileUtils::GetScreenHeight(), 1080);
    EXPECT_EQ(FileUtils::GetWindowsUserDirectory(), "");
}

}  // namespace

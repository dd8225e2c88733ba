// The preset file tree on real folders: what it lists, in which order, and how the current file
// steps forward and back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "PlexSDK/utilities/FileTree.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Creates files and folders (a trailing "/" makes a folder) below the folder.
void Make(const std::string& folder, std::initializer_list<const char*> entries)
{
    for (const char* entry : entries)
    {
        const std::string path = folder + "/" + entry;
        if (path.back() == '/')
            fs::create_directories(path);
        else
        {
            fs::create_directories(fs::path(path).parent_path());
            std::ofstream(path) << "x";
        }
    }
}

// Names of the whole tree in depth-first order, folders marked with "/".
std::string Listing(const CFileTreeItem* node)
{
    std::string text;
    for (const CFileTreeItem* child : node->GetChildren())
    {
        text += text.empty() ? "" : " ";
        text += child->GetName();
        if (child->IsDirectory())
            text += "/[" + Listing(child) + "]";
    }
    return text;
}

std::string NameOf(const CFileTreeItem* item)
{
    return item ? item->GetName() : "null";
}

TEST(FileTree, ListsFoldersFirstThenFilesByNameAndOnlyTheExtension)
{
    CTempFolder folder;
    Make(folder.Path(), {"b.preset", "A.preset", "c.txt", "sub/", "X.PRESET", "noext", ".hidden.preset",
                         ".hidden/", ".hidden/in.preset", "My.Set.preset", "Vol. 2/", "Vol. 2/v.preset",
                         "empty/", "zz/deep/d.preset", "a.b/", "apple.preset"});
    fs::create_directory_symlink(folder.Path() + "/sub", folder.Path() + "/linked");
    fs::create_directory_symlink(folder.Path() + "/linked.preset", folder.Path() + "/dangling.preset");
    fs::create_directory_symlink(folder.Path(), folder.Path() + "/zz/loop");
    fs::create_symlink(folder.Path() + "/b.preset", folder.Path() + "/alias.preset");
    mkfifo((folder.Path() + "/pipe.preset").c_str(), 0600);

    CFileTree tree((folder.Path() + "/").c_str(), ".preset");
    EXPECT_EQ(Listing(tree.GetRoot()),
              "a/[] empty/[] sub/[] Vol/[v] zz/[deep/[d]] A alias apple b My.Set");
    EXPECT_EQ(tree.GetRoot()->GetName(), "");
    const CFileTreeItem* a = tree.SelectFile((folder.Path() + "/A.preset").c_str());
    ASSERT_NE(a, nullptr);  // the path below a root given with "/" holds no "//"
    EXPECT_EQ(a->GetParent(), tree.GetRoot());
    EXPECT_EQ(tree.GetRoot()->GetFilesCount(false), 10);
    EXPECT_EQ(tree.GetRoot()->GetFilesCount(true), 13);

    CFileTree missing((folder.Path() + "/nothing").c_str(), ".preset");
    EXPECT_TRUE(missing.GetRoot()->GetChildren().empty());
    EXPECT_EQ(missing.SelectNextFile(), nullptr);
    EXPECT_EQ(missing.SelectPrevFile(), nullptr);
}

TEST(FileTree, StepsThroughEveryFileAndWrapsAtBothEnds)
{
    CTempFolder folder;
    Make(folder.Path(), {"A/a1.preset", "A/a2.preset", "B/b1.preset", "r1.preset", "r2.preset", "C/D/"});
    CFileTree tree(folder.Path().c_str(), ".preset");

    std::string forward, back;
    for (int i = 0; i < 6; ++i)
        forward += NameOf(tree.SelectNextFile()) + " ";
    EXPECT_EQ(forward, "a1 a2 b1 r1 r2 a1 ");  // from nothing: the first file
    for (int i = 0; i < 6; ++i)
        back += NameOf(tree.SelectPrevFile()) + " ";
    EXPECT_EQ(back, "r2 r1 b1 a2 a1 r2 ");
    EXPECT_TRUE(tree.GetCurrent()->IsSelected());

    // Folders without files are passed over both ways.
    CTempFolder other;
    Make(other.Path(), {"A/a1.preset", "E/", "E/F/", "r1.preset"});
    CFileTree gaps(other.Path().c_str(), ".preset");
    EXPECT_EQ(NameOf(gaps.SelectFile((other.Path() + "/r1.preset").c_str())), "r1");
    EXPECT_EQ(NameOf(gaps.SelectPrevFile()), "a1");
    EXPECT_EQ(NameOf(gaps.SelectNextFile()), "r1");
}

TEST(FileTree, APathOutsideTheTreeLeavesNoCurrentFile)
{
    CTempFolder folder;
    Make(folder.Path(), {"A/a1.preset", "r1.preset", "r2.preset"});
    CFileTree tree(folder.Path().c_str(), ".preset");
    EXPECT_EQ(tree.SelectFile("/elsewhere/r1.preset"), nullptr);
    EXPECT_EQ(tree.GetCurrent(), nullptr);
    EXPECT_EQ(NameOf(tree.SelectNextFile()), "a1");
    tree.SelectFile("/elsewhere/r1.preset");
    EXPECT_EQ(NameOf(tree.SelectPrevFile()), "r2");

    // A rescan sees new files and forgets the current one; selecting by path finds it again.
    Make(folder.Path(), {"A/a0.preset"});
    tree.Refresh();
    EXPECT_EQ(tree.GetCurrent(), nullptr);
    const CFileTreeItem* r2 = tree.SelectFile((folder.Path() + "/r2.preset").c_str());
    ASSERT_NE(r2, nullptr);
    EXPECT_TRUE(r2->IsSelected());
    EXPECT_EQ(NameOf(tree.SelectNextFile()), "a0");

    CTempFolder bare;
    Make(bare.Path(), {"E/", "notes.txt"});
    CFileTree noFiles(bare.Path().c_str(), ".preset");
    EXPECT_EQ(noFiles.SelectNextFile(), nullptr);
    EXPECT_EQ(noFiles.SelectPrevFile(), nullptr);
}

TEST(FileTree, TheCursorWalkStopsJustPastTheWayToTheTarget)
{
    CTempFolder folder;
    Make(folder.Path(), {"A/a1.preset", "B/b1.preset", "B/b2.preset", "C/c1.preset", "r1.preset"});
    CFileTree tree(folder.Path().c_str(), ".preset");
    CFileTreeItem* root = tree.GetRoot();
    CFileTreeItem* b1 = tree.SelectFile((folder.Path() + "/B/b1.preset").c_str());
    ASSERT_NE(b1, nullptr);
    tree.Reset();
    EXPECT_TRUE(root->TraverseTo(b1));
    EXPECT_EQ(NameOf(b1->GetParent()->GetNextItem()), "b2");  // B's cursor stands after b1
    EXPECT_EQ(NameOf(root->GetNextItem()), "C");              // the root's after B
    EXPECT_EQ(NameOf(root->GetChildren()[0]->GetNextItem()), "null");  // A was run to its end
    EXPECT_EQ(NameOf(root->GetChildren()[2]->GetNextItem()), "c1");    // C not yet entered
}

}  // namespace

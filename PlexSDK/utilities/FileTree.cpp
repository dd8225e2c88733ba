/*
 * Builds the preset folder as a tree and moves one current file through it. CFileTree's
 * constructor and Refresh call RecursiveFileSearch, which reads each listing, keeps folders and
 * files with the exact extension, and sorts each node's children with SORT_ALPHA_AND_DIR. Each
 * CFileTreeItem owns its children and keeps a cursor over them. A forward step resets every
 * cursor, replays the walk with TraverseTo up to the current file, then continues with
 * SelectNextFile. A backward step searches the siblings before the node and climbs parents; both
 * fall back to the first or last file.
 */
#include "FileTree.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>

#include "FileUtils.h"

namespace {

// Case-folded byte comparison, a proper prefix first.
int CompareFolded(const std::string& a, const std::string& b)
{
    // Only the shared length is compared, so "abc" against "ABCD" folds equal for three bytes and
    // the shorter name comes first.
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        // The cast to unsigned char keeps toupper defined for bytes above 127.
        const unsigned char x = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(a[i])));
        const unsigned char y = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(b[i])));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The shown name: everything from the last dot removed, so "Vol. 2" shows as "Vol".
std::string ShownName(const std::string& entry)
{
    const size_t dot = entry.rfind('.');
    return dot == std::string::npos ? entry : entry.substr(0, dot);
}

// A listed entry held until the listing is closed and the subfolders are scanned.
struct CEntry
{
    std::string name;
    bool isDirectory;
};

// What may appear in the tree: folders themselves (a link to a folder is not followed, so a
// folder can never hold itself) and regular files, also through a link.
bool ClassifyEntry(const std::string& path, bool& isDirectory)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return false;
    isDirectory = S_ISDIR(st.st_mode);
    if (isDirectory)
        return true;
    // Only a link is followed. A link to a folder then fails S_ISREG and is dropped, and a
    // dangling link fails stat.
    if (S_ISLNK(st.st_mode) && stat(path.c_str(), &st) != 0)
        return false;
    return S_ISREG(st.st_mode);
}

}  // namespace

CFileTreeItem::CFileTreeItem(const char* p, const char* n, bool directory)
    : path(FileUtils::RemoveDoubleSlashes(p ? p : "")), name(n ? n : ""), isDirectory(directory)
{
}

CFileTreeItem::~CFileTreeItem()
{
    // Deleting a node deletes its whole subtree.
    Clear();
}

void CFileTreeItem::Reset()
{
    cursor = 0;
    for (CFileTreeItem* child : children)
        child->Reset();
}

void CFileTreeItem::Clear()
{
    for (CFileTreeItem* child : children)
        delete child;
    children.clear();
    cursor = 0;
}

void CFileTreeItem::AddItem(CFileTreeItem* item)
{
    if (!item)
        return;
    // This parent link is what both file-stepping walks climb.
    item->parent = this;
    children.push_back(item);
}

void CFileTreeItem::Sort()
{
    std::sort(children.begin(), children.end(), SORT_ALPHA_AND_DIR);
}

int CFileTreeItem::GetFilesCount(bool recursive) const
{
    // Folders count as children too: a folder with two files and a subfolder of three files gives
    // 3, or 6 when recursive.
    int count = static_cast<int>(children.size());
    if (recursive)
        for (const CFileTreeItem* child : children)
            count += child->GetFilesCount(true);
    return count;
}

CFileTreeItem* CFileTreeItem::GetNextItem()
{
    // The cursor moves past the child it returns, so the next call yields the following one.
    return cursor < children.size() ? children[cursor++] : nullptr;
}

CFileTreeItem* CFileTreeItem::GetNextDirectory()
{
    return nullptr;
}

CFileTreeItem* CFileTreeItem::GetFirstFile()
{
    // Depth-first in sorted order: folders sort first, so a file inside the first non-empty
    // subfolder wins over a file beside it. Empty folders are passed over.
    for (CFileTreeItem* child : children)
    {
        if (!child->isDirectory)
            return child;
        if (CFileTreeItem* file = child->GetFirstFile())
            return file;
    }
    return nullptr;
}

CFileTreeItem* CFileTreeItem::GetLastFile()
{
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        if (!(*it)->isDirectory)
            return *it;
        if (CFileTreeItem* file = (*it)->GetLastFile())
            return file;
    }
    return nullptr;
}

CFileTreeItem* CFileTreeItem::SelectNextFile(CFileTreeItem* from)
{
    // For root{A{a1,a2}, r1} after TraverseTo(a1), the walk from A returns a2. Once A is used up,
    // it climbs to root, whose cursor already stands after A, and returns r1.
    CFileTreeItem* folder = from;
    while (folder)
    {
        CFileTreeItem* item = folder->GetNextItem();
        if (!item)
        {
            // A folder that runs out hands the walk back to its parent, whose cursor stands after it.
            if (folder == this)
                return nullptr;
            folder = folder->parent;
        }
        else if (!item->isDirectory)
            return item;
        else
            folder = item;
    }
    return nullptr;
}

CFileTreeItem* CFileTreeItem::SelectPrevFile(CFileTreeItem* p)
{
    // After each climb, the folder just left becomes the node, so only the entries before it are
    // searched.
    const CFileTreeItem* node = this;
    for (; p; node = p, p = p->parent)
    {
        const auto here = std::find(p->children.begin(), p->children.end(), node);
        for (auto it = here; it != p->children.begin();)
        {
            --it;
            if (!(*it)->isDirectory)
                return *it;
            if (CFileTreeItem* file = (*it)->GetLastFile())
                return file;
        }
    }
    return nullptr;
}

CFileTreeItem* CFileTreeItem::SelectFile(const char* target)
{
    if (!target)
        return nullptr;
    // Deeper matches are checked before the child itself. The stored paths had their double
    // slashes removed, so the target must be written the same way.
    for (CFileTreeItem* child : children)
    {
        if (CFileTreeItem* found = child->SelectFile(target))
            return found;
        if (child->path == target)
        {
            child->selected = true;
            return child;
        }
    }
    return nullptr;
}

bool CFileTreeItem::TraverseTo(CFileTreeItem* target)
{
    // This uses up the cursors on the route, leaving each folder's cursor just past the child that
    // leads to the target. That is where SelectNextFile resumes.
    while (CFileTreeItem* child = GetNextItem())
        if (child == target || child->TraverseTo(target))
            return true;
    return false;
}

bool SORT_ALPHA_AND_DIR(const CFileTreeItem* a, const CFileTreeItem* b)
{
    if (a->IsDirectory() != b->IsDirectory())
        return a->IsDirectory();
    const int folded = CompareFolded(a->GetName(), b->GetName());
    if (folded != 0)
        return folded < 0;
    // Names equal but for letter case (or a cut extension) still get one fixed order.
    if (a->GetName() != b->GetName())
        return a->GetName() < b->GetName();
    // The full path is the last tie-break, which keeps the order strict for the sort.
    return a->GetPath() < b->GetPath();
}

CFileTree::CFileTree(const char* path, const char* ext)
    : rootPath(path ? path : ""), extension(ext ? ext : "")
{
    root = new CFileTreeItem(rootPath.c_str(), FileUtils::ExtractFileName(rootPath).c_str(), true);
    root->Clear();
    std::string folder = root->GetPath();
    RecursiveFileSearch(folder, root);
    Reset();
}

CFileTree::~CFileTree()
{
    delete root;
}

void CFileTree::Refresh()
{
    // Cleared first because Clear deletes the node that current points to.
    current = nullptr;
    root->Clear();
    std::string folder = root->GetPath();
    RecursiveFileSearch(folder, root);
}

void CFileTree::Reset()
{
    root->Reset();
}

void CFileTree::RecursiveFileSearch(std::string& folderPath, CFileTreeItem* node)
{
    // The folder is read whole before its subfolders are scanned, so only one listing is open
    // at a time however deep the tree; the children are sorted afterwards either way.
    std::vector<CEntry> entries;
    if (DIR* dir = opendir(folderPath.c_str()))
    {
        while (const dirent* entry = readdir(dir))
        {
            const std::string name = entry->d_name;
            // Hidden names are skipped, which covers "." and ".." and the hidden temporary files
            // of a save in progress.
            if (name.empty() || name[0] == '.')
                continue;
            bool isDirectory = false;
            if (!ClassifyEntry(folderPath + "/" + name, isDirectory))
                continue;
            // The comparison is exact, so ".Preset" does not match ".preset".
            if (!isDirectory && FileUtils::ExtractExtension(name) != extension)
                continue;
            entries.push_back({name, isDirectory});
        }
        closedir(dir);
    }
    for (const CEntry& entry : entries)
    {
        const std::string path = folderPath + "/" + entry.name;
        // Folder names are cut at their last dot too.
        auto* item = new CFileTreeItem(path.c_str(), ShownName(entry.name).c_str(), entry.isDirectory);
        node->AddItem(item);
        if (entry.isDirectory)
        {
            std::string childPath = item->GetPath();
            RecursiveFileSearch(childPath, item);
        }
    }
    node->Sort();
}

CFileTreeItem* CFileTree::MakeCurrent(CFileTreeItem* item)
{
    if (item)
    {
        item->SetSelected();
        current = item;
    }
    return current;
}

CFileTreeItem* CFileTree::SelectNextFile()
{
    // The cursors still stand where the last walk left them, so they must start again from the
    // first child.
    Reset();
    // If current is not found under root, the step falls through to the first file.
    if (current && root->TraverseTo(current))
        if (CFileTreeItem* next = root->SelectNextFile(current->GetParent()))
            return MakeCurrent(next);
    // This is also reached after the last file, so stepping forward wraps to the first one.
    return MakeCurrent(root->GetFirstFile());
}

CFileTreeItem* CFileTree::SelectPrevFile()
{
    Reset();
    if (current && root->TraverseTo(current))
        if (CFileTreeItem* previous = current->SelectPrevFile(current->GetParent()))
            return MakeCurrent(previous);
    // This is reached before the first file, so stepping back wraps to the last one.
    return MakeCurrent(root->GetLastFile());
}

CFileTreeItem* CFileTree::SelectFile(const char* path)
{
    // Unlike MakeCurrent, a path that matches nothing sets current to null.
    current = root->SelectFile(path);
    return current;
}

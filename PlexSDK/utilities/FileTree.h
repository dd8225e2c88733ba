// The preset folder as a tree of its subfolders and of the files that carry one extension,
// folders first and then by name, with one current file that steps forward and back through
// the files in depth-first order, wrapping at either end. GUI thread only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CFileTreeItem
{
public:
    CFileTreeItem(const char* path, const char* name, bool isDirectory);
    ~CFileTreeItem();
    CFileTreeItem(const CFileTreeItem&) = delete;
    CFileTreeItem& operator=(const CFileTreeItem&) = delete;

    const std::string& GetPath() const { return path; }
    const std::string& GetName() const { return name; }
    bool IsDirectory() const { return isDirectory; }
    bool IsSelected() const { return selected; }
    void SetSelected() { selected = true; }
    CFileTreeItem* GetParent() const { return parent; }
    const std::vector<CFileTreeItem*>& GetChildren() const { return children; }

    // The cursor walk: Reset puts every cursor below this node on its first child.
    void Reset();
    void Clear();
    // Takes ownership of the item.
    void AddItem(CFileTreeItem* item);
    void Sort();
    int GetFilesCount(bool recursive) const;
    CFileTreeItem* GetNextItem();
    CFileTreeItem* GetNextDirectory();
    CFileTreeItem* GetFirstFile();
    CFileTreeItem* GetLastFile();
    // The next file of the cursor walk continued from the folder `from`; null past the end.
    CFileTreeItem* SelectNextFile(CFileTreeItem* from);
    // Called on a node with its parent: the file before the node in depth-first order.
    CFileTreeItem* SelectPrevFile(CFileTreeItem* parent);
    CFileTreeItem* SelectFile(const char* path);
    bool TraverseTo(CFileTreeItem* target);

private:
    std::string path;
    std::string name;
    bool isDirectory;
    bool selected = false;
    CFileTreeItem* parent = nullptr;
    std::vector<CFileTreeItem*> children;
    size_t cursor = 0;
};

// True when a sorts before b: folders before files, then names compared case-folded.
bool SORT_ALPHA_AND_DIR(const CFileTreeItem* a, const CFileTreeItem* b);

class CFileTree
{
public:
    // extension includes its leading dot and is compared exactly.
    CFileTree(const char* rootPath, const char* extension);
    ~CFileTree();
    CFileTree(const CFileTree&) = delete;
    CFileTree& operator=(const CFileTree&) = delete;

    CFileTreeItem* GetRoot() const { return root; }
    CFileTreeItem* GetCurrent() const { return current; }

    // Rescans the folder; every node pointer, the current one included, becomes invalid.
    void Refresh();
    void Reset();
    void RecursiveFileSearch(std::string& folderPath, CFileTreeItem* node);
    CFileTreeItem* SelectNextFile();
    CFileTreeItem* SelectPrevFile();
    CFileTreeItem* SelectFile(const char* path);

private:
    CFileTreeItem* MakeCurrent(CFileTreeItem* item);

    CFileTreeItem* root;
    CFileTreeItem* current = nullptr;
    std::string rootPath;
    std::string extension;
};

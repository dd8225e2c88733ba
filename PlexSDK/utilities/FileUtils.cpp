#include "FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "AlertDialog.h"
#include "Platform/os/Dialogs.h"
#include "Platform/os/Launcher.h"
#include "Platform/os/MainScreen.h"
#include "Platform/os/SupportFolder.h"
#include "Platform/os/UserFolders.h"

namespace {

const char* const SEPARATORS = "/\\";

const char* StripDot(const char* extension)
{
    return (extension && extension[0] == '.') ? extension + 1 : extension;
}

// Copies with its terminator into a buffer of size bytes; false, with the buffer unchanged, when
// the path does not fit: a cut path names another file, perhaps in another folder.
bool CopyChosen(const std::string& chosen, char* path, int size)
{
    if (chosen.size() >= static_cast<size_t>(size))
        return false;
    memcpy(path, chosen.c_str(), chosen.size() + 1);
    return true;
}

bool IsSchemeChar(char c, bool first)
{
    bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first)
        return alpha;
    return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The characters that may stand in a URL unescaped ("%" only as the start of an escape).
bool IsUrlChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return c != '\0' && strchr("-._~:/?#[]@!$&'()*+,;=", c) != nullptr;
}

// An absolute URL: a scheme, a colon, then URL characters only. Anything else would reach
// xdg-open as a file name or an option.
bool IsValidUrl(const char* url)
{
    size_t i = 0;
    while (url[i] && IsSchemeChar(url[i], i == 0))
        ++i;
    if (i == 0 || url[i] != ':')
        return false;
    for (; url[i]; ++i)
    {
        if (url[i] == '%' && IsHexDigit(url[i + 1]) && IsHexDigit(url[i + 2]))
            i += 2;
        else if (!IsUrlChar(url[i]))
            return false;
    }
    return true;
}

// The file creation mask, read without changing it: umask() would set it for every thread.
mode_t CurrentUmask()
{
    if (FILE* status = fopen("/proc/self/status", "re"))
    {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && fgets(line, sizeof(line), status))
            found = sscanf(line, "Umask: %o", &mask) == 1;
        fclose(status);
        if (found)
            return static_cast<mode_t>(mask);
    }
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

// A hidden name beside the target, so that the preset tree never lists a save in progress and
// the rename stays within one file system.
std::string TemporaryTemplate(const std::string& target)
{
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    // Room for the dot and the suffix within the longest name a folder takes.
    std::string name = target.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, 200);
    return folder + "." + name + ".XXXXXX";
}

}  // namespace

namespace FileUtils {

// Opens without blocking, so that a FIFO cannot hold the caller in open() waiting for its other
// end, and keeps the stream only for a regular file.
FILE* OpenRegularFile(const char* path)
{
    if (!path)
        return nullptr;
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        close(fd);
        return nullptr;
    }
    FILE* file = fdopen(fd, "rb");
    if (!file)
        close(fd);
    return file;
}

bool WriteWholeFile(const char* path, const void* data, size_t size)
{
    if (!path || !*path || (size > 0 && !data))
        return false;
    std::string target = path;
    struct stat info;
    // A link keeps pointing where it did: the file it names is the one replaced.
    if (lstat(path, &info) == 0 && S_ISLNK(info.st_mode))
    {
        char* resolved = realpath(path, nullptr);
        if (!resolved)
            return false;
        target = resolved;
        free(resolved);
    }
    // Only a regular file is replaced, and only one that could have been written in place: a
    // FIFO, a device or a folder is no file, and a write-protected preset stays protected.
    const bool exists = stat(target.c_str(), &info) == 0;
    if (exists && (!S_ISREG(info.st_mode) || access(target.c_str(), W_OK) != 0))
        return false;
    // A save over a file keeps who may read and write it, as writing in place did; a new file
    // gets the mode a plain create would.
    const mode_t mode = exists ? (info.st_mode & 07777) : (0666 & ~CurrentUmask());

    std::string temporary = TemporaryTemplate(target);
    const int fd = mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = fchmod(fd, mode) == 0;
    const char* bytes = static_cast<const char*>(data);
    for (size_t written = 0; ok && written < size;)
    {
        const ssize_t n = write(fd, bytes + written, size - written);
        if (n > 0)
            written += static_cast<size_t>(n);
        else if (n == 0 || errno != EINTR)
            ok = false;
    }
    // An I/O error or a full disk may only show when the data reaches the disk.
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok)
        unlink(temporary.c_str());
    return ok;
}

void ShowFileNotSavedAlert()
{
    AlertDialog("File cannot be saved",
                "The file has not been saved, please check if you have sufficient permissions to create files "
                "in the specified location",
                false);
}

std::string ExtractDirPath(std::string path)
{
    size_t last = path.find_last_of(SEPARATORS);
    return last == std::string::npos ? path : path.substr(0, last);
}

std::string ExtractFileName(std::string path)
{
    size_t last = path.find_last_of(SEPARATORS);
    std::string name = last == std::string::npos ? path : path.substr(last + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string ExtractExtension(std::string path)
{
    size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string RemoveDoubleSlashes(std::string path)
{
    // The scan goes on after the slash it leaves, so a///b gives a//b.
    for (size_t pos = 0; (pos = path.find("//", pos)) != std::string::npos; ++pos)
        path.replace(pos, 2, "/");
    // A pair of backslashes at the start names a network server and stays.
    for (size_t pos = 0; (pos = path.find("\\\\", pos)) != std::string::npos; ++pos)
        if (pos >= 2)
            path.replace(pos, 2, "\\");
    return path;
}

std::string ReconstructPBPathFromChunk(std::string path, std::string productFolder)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    size_t found = path.find(productFolder);
    std::string rest = found == std::string::npos ? std::string()
                                                   : path.substr(found + productFolder.size());
    if (rest.empty())
        return path;
    // A dot in a folder name is no extension of the file.
    std::string extension = ExtractExtension(rest);
    if (extension.find('/') != std::string::npos)
        extension.clear();
    return os::SupportFolderRoot() + "/" + productFolder + ExtractDirPath(rest) + "/" +
           ExtractFileName(rest) + extension;
}

bool ShowLoadFileDialog(char* path, int size, const char* /*title*/, const char* extension)
{
    if (!path)
        return false;
    return CocoaShowLoadFileDialog(path, size, StripDot(extension));
}

bool ShowSaveFileDialog(char* path, const char* folder, int size, const char* /*title*/,
                        const char* extension, const char* defaultName)
{
    if (!path)
        return false;
    return CocoaShowSaveFileDialog(path, size, folder, StripDot(extension), defaultName);
}

std::string GetWindowsUserDirectory()
{
    return std::string();
}

std::string GetMacUserLibraryDirectory()
{
    return os::UserFolders().LibraryFolder();
}

std::string GetMacUserDesktopDirectory()
{
    return os::UserFolders().DesktopFolder();
}

int GetScreenWidth()
{
    return os::MainScreen().Width();
}

int GetScreenHeight()
{
    return os::MainScreen().Height();
}

int LaunchURL(const char* url)
{
    if (!url)
        return -1;
    if (!IsValidUrl(url))
        return -50;
    return os::Launcher().OpenUrl(url);
}

}  // namespace FileUtils

bool CocoaShowLoadFileDialog(char* path, int size, const char* extension)
{
    if (!path || size <= 0)
        return false;
    std::string current(path, strnlen(path, static_cast<size_t>(size)));
    std::string startFolder = FileUtils::ExtractDirPath(current);
    std::string chosen;
    return os::Dialogs().OpenPanel(startFolder.c_str(), extension, chosen) && CopyChosen(chosen, path, size);
}

bool CocoaShowSaveFileDialog(char* path, int size, const char* folder, const char* extension,
                             const char* defaultName)
{
    if (!path || size <= 0)
        return false;
    std::string chosen;
    if (!os::Dialogs().SavePanel(folder, extension, defaultName, chosen))
        return false;
    // The user asked for a save that cannot be made: told so, not taken for a cancel.
    if (!CopyChosen(chosen, path, size))
    {
        FileUtils::ShowFileNotSavedAlert();
        return false;
    }
    return true;
}

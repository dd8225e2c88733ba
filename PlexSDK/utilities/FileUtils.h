// Path, panel, user-folder, screen and web helpers. A separator is "/" or a backslash, so paths
// stored on other systems still split where they should.
#pragma once

#include <cstdio>
#include <string>

namespace FileUtils {

// The file at path opened for binary reading, or null when there is none. Only a regular file
// counts: a FIFO, a device or a folder is no file, and opening never waits for a writer.
FILE* OpenRegularFile(const char* path);
// Writes the file whole or not at all: the bytes go to a new file of their own in the same
// folder, which replaces the old one by a rename once every write, the flush and the close
// succeeded, with the old file's permission bits (a new file: 0666 less the umask). On failure
// the old file stays as it was (or no file appears) and nothing is left behind. Only a regular
// file is replaced; a FIFO, a device or a folder fails at once.
bool WriteWholeFile(const char* path, const void* data, size_t size);
// What a failed user-initiated save shows ("File cannot be saved").
void ShowFileNotSavedAlert();

std::string ExtractDirPath(std::string path);
std::string ExtractFileName(std::string path);
std::string ExtractExtension(std::string path);
std::string RemoveDoubleSlashes(std::string path);
std::string ReconstructPBPathFromChunk(std::string path, std::string productFolder);

// Panels: path is a buffer of size bytes. The title is not shown; one leading dot of the
// extension is dropped. True with the chosen path in the buffer when the user confirms; false
// with the buffer unchanged otherwise. A chosen path that does not fit is no choice (the save
// panel shows "File cannot be saved" for it).
bool ShowLoadFileDialog(char* path, int size, const char* title, const char* extension);
bool ShowSaveFileDialog(char* path, const char* folder, int size, const char* title,
                        const char* extension, const char* defaultName);

std::string GetWindowsUserDirectory();
std::string GetMacUserLibraryDirectory();
std::string GetMacUserDesktopDirectory();
int GetScreenWidth();
int GetScreenHeight();

// -1 for a null address, -50 for text that is no URL, else the launcher's status (0 success).
int LaunchURL(const char* url);

}  // namespace FileUtils

// The platform panels behind ShowLoadFileDialog and ShowSaveFileDialog (extension without dot).
bool CocoaShowLoadFileDialog(char* path, int size, const char* extension);
bool CocoaShowSaveFileDialog(char* path, int size, const char* folder, const char* extension,
                             const char* defaultName);

// A host's editor session: the effect's editor in an X11 window of the host's own, idled by the
// host while an audio thread plays a signal through the effect in real time, as a host plays
// its transport. Either until the user closes the window, or for a number of seconds on a
// private Xvfb, after which the window is written to a PNG file.
#pragma once

#include <string>
#include <vector>

class CVstHost;

struct CEditorSessionOptions
{
    std::string pngPath;    // empty: a window on $DISPLAY until it is closed
    double seconds = 2.0;   // with pngPath: how long the signal plays before the picture
    int blockSize = 512;
};

// The signal loops. The effect must be open and resumed. False with a message on failure.
bool RunEditorSession(CVstHost& host, const std::vector<float>& left, const std::vector<float>& right,
                      const CEditorSessionOptions& options, std::string& error);

// Maps a top-level window and waits until the server has mapped it; the window then reports its
// structure events.
void MapWindowAndWait(void* display, unsigned long window);

// Writes a window's contents (children included) as a PNG; false when it cannot.
bool WriteWindowPng(void* display, unsigned long window, const std::string& path, std::string& error);

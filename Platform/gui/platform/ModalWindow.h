// Who shows a frame's modal dialog window (the about box): a top-level X11 window for
// windowed frames, none for headless ones, a recording one in tests.
#pragma once

#include <cairo/cairo.h>

namespace VSTGUI {

class IModalWindowDriver
{
public:
    virtual ~IModalWindowDriver() = default;
    // Shows `picture` (ARGB32, the window's size) in a window titled `title` (UTF-8), centred
    // on the screen above the editor, and returns once the user closed it with the window's
    // close button or Escape; the editor gets no input meanwhile. False when nothing was shown.
    virtual bool run(const char* title, cairo_surface_t* picture) = 0;
};

class CNoModalWindowDriver : public IModalWindowDriver
{
public:
    bool run(const char*, cairo_surface_t*) override { return false; }
};

}  // namespace VSTGUI

// A modal dialog window on X11: a top-level window on the frame's connection, transient for
// the host's window, run in a nested event loop until it is closed.
#pragma once

#include "Platform/gui/platform/ModalWindow.h"

namespace VSTGUI {
namespace detail {

class CX11Window;

class CX11ModalWindowDriver : public IModalWindowDriver
{
public:
    explicit CX11ModalWindowDriver(CX11Window& window) : window(window) {}

    bool run(const char* title, cairo_surface_t* picture) override;

private:
    CX11Window& window;
};

}  // namespace detail
}  // namespace VSTGUI

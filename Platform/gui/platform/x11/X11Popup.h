// Modal popup menus on X11: one override-redirect window per open level, run in a nested
// event loop on the frame's connection until a choice or a dismissal.
#pragma once

#include <X11/Xlib.h>
#include <cairo/cairo.h>

#include <vector>

#include "Platform/gui/platform/PopupDriver.h"
#include "X11Blit.h"

namespace VSTGUI {
namespace detail {

class CX11Window;

class CX11PopupDriver : public IPopupDriver
{
public:
    explicit CX11PopupDriver(CX11Window& window) : window(window) {}
    ~CX11PopupDriver() override;

    bool run(COptionMenu& top, const CRect& anchorInFrame, COptionMenu*& owner, long& index) override;

private:
    struct CPanel
    {
        COptionMenu* menu = nullptr;
        Window window = 0;
        cairo_surface_t* image = nullptr;
        CX11Blitter* target = nullptr;
        int x = 0, y = 0, width = 0, height = 0;
        int contentHeight = 0;
        int scroll = 0;
        long highlighted = -1;
        std::vector<int> tops;  // item tops in content coordinates; one extra: the end
    };

    void openPanel(COptionMenu* menu, int x, int y, int minimumWidth, bool leftOf, int parentLeft);
    void closeFrom(size_t level);
    void closeAll();
    void paint(CPanel& panel);
    long itemAt(const CPanel& panel, int rootX, int rootY) const;
    int panelAt(int rootX, int rootY) const;
    void hover(size_t level, long item);
    void openSubmenuOf(size_t level, long item);
    void moveHighlight(CPanel& panel, int direction);
    void ensureVisible(CPanel& panel, long item);
    bool grab();

    CX11Window& window;
    std::vector<CPanel> panels;
    int screenWidth = 0;
    int screenHeight = 0;
};

}  // namespace detail
}  // namespace VSTGUI

/*
 * Shows an option menu as a cascade of override-redirect panels on the root window, one per open
 * menu level, and runs a nested event loop with the pointer and keyboard grabbed until the user
 * chooses or dismisses. panels is a stack: index 0 holds the top menu, and each later entry a
 * submenu opened from an item of the one before it. Closing from a level destroys that panel and
 * everything deeper. Each panel lays out its rows once into tops, paints into its own image and
 * copies that image to its window. Hit tests use root coordinates, since grabbed events can report
 * any window.
 */
#include "X11Popup.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "Platform/gui/controls/OptionMenu.h"
#include "Platform/gui/draw/FontFaces.h"
#include "Platform/gui/draw/Utf8.h"
#include "Platform/gui/view/Frame.h"
#include "X11Window.h"

namespace VSTGUI {
namespace detail {

namespace {

// Panel geometry in pixels: rows, separators, padding above the first and below the last row, the
// check-mark column left of the text, the submenu-arrow column and the right margin.
constexpr int kItemHeight = 20;
constexpr int kSeparatorHeight = 7;
constexpr int kPadding = 4;
constexpr int kCheckColumn = 22;
constexpr int kArrowColumn = 18;
constexpr int kRightPadding = 10;
constexpr double kFontSize = 12.;
// How long grab keeps retrying before it gives up.
constexpr int kGrabRetryMs = 200;

// Unlike IsChoosable, this accepts submenu holders, so the highlight can rest on them and open
// their submenus.
bool Navigable(const CMenuItem* item)
{
    return item && !item->isSeparator() && item->isEnabled() && !item->isTitle();
}

void SelectFont(cairo_t* cr, bool bold)
{
    cairo_set_font_face(cr, GetFontFace("Arial", bold ? kBoldFace : kNormalFace));
    cairo_set_font_size(cr, kFontSize);
    ApplyFontOptions(cr, true);
}

// Item tops, width and height of a menu's panel.
void Layout(COptionMenu& menu, std::vector<int>& tops, int& width, int& height, int minimumWidth)
{
    // A 1×1 scratch surface is enough, as only text extents are measured.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    tops.clear();
    int y = kPadding;
    double widest = 0.;
    for (long i = 0; i < menu.getNbEntries(); ++i)
    {
        const CMenuItem* item = menu.getEntry(i);
        // tops gets one entry per item plus a final one, so tops[i + 1] is always item i's bottom:
        // item, separator, item gives tops 4, 24, 31, 51 and a height of 55.
        tops.push_back(y);
        if (item->isSeparator())
        {
            y += kSeparatorHeight;
            continue;
        }
        y += kItemHeight;
        SelectFont(cr, item->isTitle());
        cairo_text_extents_t extents;
        cairo_text_extents(cr, ValidUtf8(item->getTitle()).c_str(), &extents);
        // The width comes from the widest title's x advance, measured in the face it is drawn in,
        // bold for titles.
        widest = std::max(widest, extents.x_advance);
    }
    tops.push_back(y);
    height = y + kPadding;
    // A widest title of 60 pixels gives 22 + 60 + 18 + 10 = 110, unless the minimum is larger; for
    // the top panel that minimum is the anchor's width.
    width = std::max(minimumWidth, kCheckColumn + (int)widest + kArrowColumn + kRightPadding);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
}

}  // namespace

CX11PopupDriver::~CX11PopupDriver()
{
    // Frees any panels still open.
    closeAll();
}

void CX11PopupDriver::openPanel(COptionMenu* menu, int x, int y, int minimumWidth, bool leftOf, int parentLeft)
{
    Display* dpy = window.display();
    CPanel panel;
    panel.menu = menu;
    Layout(*menu, panel.tops, panel.width, panel.contentHeight, minimumWidth);
    // contentHeight keeps the full layout height while the window is cut to the screen's height;
    // scrolling reaches the rest.
    panel.height = std::min(panel.contentHeight, screenHeight > 0 ? screenHeight : panel.contentHeight);
    // A panel that would run off the right edge is pushed back onto the screen; a submenu asked to
    // open on the left is placed left of its parent, overlapping it by 2 pixels.
    if (leftOf || x + panel.width > screenWidth)
        x = leftOf ? parentLeft - panel.width + 2 : screenWidth - panel.width;
    panel.x = std::max(0, x);
    // Moved up so the bottom stays on screen, but never above the top edge.
    panel.y = std::max(0, std::min(y, screenHeight - panel.height));

    const int screen = DefaultScreen(dpy);
    XSetWindowAttributes attributes{};
    // Override-redirect keeps the window manager from decorating or moving the panel.
    attributes.override_redirect = True;
    attributes.save_under = True;
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.colormap = DefaultColormap(dpy, screen);
    attributes.event_mask =
        ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | StructureNotifyMask;
    panel.window = XCreateWindow(dpy, RootWindow(dpy, screen), panel.x, panel.y, (unsigned)panel.width,
                                 (unsigned)panel.height, 0, DefaultDepth(dpy, screen), InputOutput,
                                 DefaultVisual(dpy, screen),
                                 CWOverrideRedirect | CWSaveUnder | CWBackPixmap | CWBorderPixel | CWColormap |
                                     CWEventMask,
                                 &attributes);
    const Atom type = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", False);
    const Atom popupMenu = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False);
    XChangeProperty(dpy, panel.window, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&popupMenu), 1);
    panel.image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, panel.width, panel.height);
    // The blitter matches the window's visual and size; the panel owns it until closeFrom deletes
    // it.
    panel.target = new CX11Blitter(dpy, panel.window, DefaultVisual(dpy, screen), DefaultDepth(dpy, screen),
                                   panel.width, panel.height);
    XMapRaised(dpy, panel.window);
    panels.push_back(panel);
    paint(panels.back());
    // Synced so the panel is on screen, and any error from creating it is reported, before events
    // are read.
    XSync(dpy, False);
}

void CX11PopupDriver::closeFrom(size_t level)
{
    Display* dpy = window.display();
    // The deepest panels go first, each with its blitter, image and window.
    while (panels.size() > level)
    {
        CPanel& panel = panels.back();
        delete panel.target;
        cairo_surface_destroy(panel.image);
        XDestroyWindow(dpy, panel.window);
        panels.pop_back();
    }
    // The panel that is now deepest is repainted when it exists; a level beyond the stack closes
    // nothing.
    if (level > 0 && level <= panels.size())
        paint(panels[level - 1]);
}

void CX11PopupDriver::closeAll()
{
    if (!panels.empty())
        closeFrom(0);
}

void CX11PopupDriver::paint(CPanel& panel)
{
    cairo_t* cr = cairo_create(panel.image);
    cairo_set_source_rgb(cr, 0.96, 0.96, 0.96);
    cairo_paint(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1.);
    cairo_set_source_rgb(cr, 0.47, 0.47, 0.47);
    // Half-pixel offsets with antialiasing off put the 1-pixel border on whole pixels; the rows
    // are then clipped inside it.
    cairo_rectangle(cr, 0.5, 0.5, panel.width - 1., panel.height - 1.);
    cairo_stroke(cr);
    cairo_rectangle(cr, 1, 1, panel.width - 2, panel.height - 2);
    cairo_clip(cr);

    COptionMenu& menu = *panel.menu;
    for (long i = 0; i < menu.getNbEntries(); ++i)
    {
        const CMenuItem* item = menu.getEntry(i);
        // Rows are shifted up by the scroll; rows wholly outside the window are skipped, and
        // partly visible ones are drawn and clipped.
        const int top = panel.tops[(size_t)i] - panel.scroll;
        const int bottom = panel.tops[(size_t)i + 1] - panel.scroll;
        if (bottom < 0 || top > panel.height)
            continue;
        if (item->isSeparator())
        {
            // The line runs through the middle of the 7-pixel row, at top + 3.5.
            const double middle = top + kSeparatorHeight / 2 + 0.5;
            cairo_set_source_rgb(cr, 0.78, 0.78, 0.78);
            cairo_move_to(cr, 4, middle);
            cairo_line_to(cr, panel.width - 4, middle);
            cairo_stroke(cr);
            continue;
        }
        // Only a navigable item shows the highlight, whatever index highlighted holds.
        const bool highlighted = i == panel.highlighted && Navigable(item);
        if (highlighted)
        {
            cairo_set_source_rgb(cr, 0.24, 0.43, 0.78);
            cairo_rectangle(cr, 2, top, panel.width - 4, kItemHeight);
            cairo_fill(cr);
        }
        if (highlighted)
            cairo_set_source_rgb(cr, 1, 1, 1);
        else if (!item->isEnabled() || item->isTitle())
            cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
        else
            cairo_set_source_rgb(cr, 0.08, 0.08, 0.08);
        SelectFont(cr, item->isTitle());
        // The text starts at the check column, with its baseline 6 pixels above the row's bottom.
        cairo_move_to(cr, kCheckColumn, top + kItemHeight - 6);
        // A name from an old archive may be Latin-1; raw, it would stop cairo drawing any row.
        cairo_show_text(cr, ValidUtf8(item->getTitle()).c_str());
        if (IsMarkShown(menu, i))
        {
            // Saved and restored so the mark's antialiasing and 2-pixel line width do not carry
            // over to later rows.
            cairo_save(cr);
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
            cairo_set_line_width(cr, 2.);
            cairo_move_to(cr, 6, top + 10);
            cairo_line_to(cr, 10, top + 14);
            cairo_line_to(cr, 16, top + 6);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        if (item->getSubmenu())
        {
            // A right-pointing triangle, centred vertically in the row, 12 pixels from the right
            // edge.
            const double x = panel.width - 12, y = top + kItemHeight / 2.;
            cairo_move_to(cr, x, y - 4);
            cairo_line_to(cr, x + 4, y);
            cairo_line_to(cr, x, y + 4);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(panel.image);

    // The whole image is copied on each paint, not just the changed rows.
    panel.target->copy(panel.image, {CRect(0, 0, panel.width, panel.height)});
    XFlush(window.display());
}

int CX11PopupDriver::panelAt(int rootX, int rootY) const
{
    // Searched from the deepest panel, so a submenu overlapping its parent wins.
    for (size_t i = panels.size(); i-- > 0;)
    {
        const CPanel& p = panels[i];
        if (rootX >= p.x && rootX < p.x + p.width && rootY >= p.y && rootY < p.y + p.height)
            return (int)i;
    }
    return -1;
}

long CX11PopupDriver::itemAt(const CPanel& panel, int rootX, int rootY) const
{
    // Adding the scroll turns y into a content coordinate comparable with tops; the result is -1
    // in the padding above the first or below the last row, or outside the panel's width.
    const int x = rootX - panel.x, y = rootY - panel.y + panel.scroll;
    if (x < 0 || x >= panel.width)
        return -1;
    for (size_t i = 0; i + 1 < panel.tops.size(); ++i)
        if (y >= panel.tops[i] && y < panel.tops[i + 1])
            return (long)i;
    return -1;
}

void CX11PopupDriver::openSubmenuOf(size_t level, long item)
{
    CPanel& parent = panels[level];
    const CMenuItem* entry = parent.menu->getEntry(item);
    // Disabled holders, titles and empty submenus open nothing.
    if (!entry || !entry->getSubmenu() || !Navigable(entry) || entry->getSubmenu()->getNbEntries() == 0)
        return;
    // Hovering over the holder of the submenu already open keeps it, instead of recreating it on
    // every motion event.
    if (panels.size() > level + 1 && panels[level + 1].menu == entry->getSubmenu())
        return;
    closeFrom(level + 1);
    const int x = panels[level].x + panels[level].width - 2;
    // The window starts kPadding above the holder's visible top, so the submenu's first row lines
    // up with the holder; x overlaps the parent by 2 pixels.
    const int y = panels[level].y + panels[level].tops[(size_t)item] - panels[level].scroll - kPadding;
    // Opens to the right, or to the left when there is no room.
    std::vector<int> tops;
    int width = 0, height = 0;
    Layout(*entry->getSubmenu(), tops, width, height, 0);
    // The submenu is laid out here only for its width. It opens to the left when it would pass the
    // right edge and there is room left of the parent; otherwise openPanel shifts it back onto the
    // screen.
    const bool leftOf = x + width > screenWidth && panels[level].x - width + 2 >= 0;
    openPanel(entry->getSubmenu(), x, y, 0, leftOf, panels[level].x);
}

void CX11PopupDriver::hover(size_t level, long item)
{
    CPanel& panel = panels[level];
    const CMenuItem* entry = panel.menu->getEntry(item);
    // A row that cannot be navigated to, or no row at all, clears the highlight.
    const long highlight = Navigable(entry) ? item : -1;
    if (highlight != panel.highlighted)
    {
        panel.highlighted = highlight;
        paint(panel);
    }
    // A deeper panel stays open only while the hovered entry is its holder.
    if (panels.size() > level + 1 && (!entry || panels[level + 1].menu != entry->getSubmenu()))
        closeFrom(level + 1);
    if (entry && entry->getSubmenu())
        openSubmenuOf(level, item);
}

void CX11PopupDriver::ensureVisible(CPanel& panel, long item)
{
    if (item < 0)
        return;
    const int top = panel.tops[(size_t)item], bottom = panel.tops[(size_t)item + 1];
    // Scrolls by the least amount: an item above the view becomes the first visible row; with
    // height 200, an item spanning 220 to 240 at scroll 0 sets scroll to 40.
    if (top - panel.scroll < 0)
        panel.scroll = top;
    else if (bottom - panel.scroll > panel.height)
        panel.scroll = bottom - panel.height;
}

void CX11PopupDriver::moveHighlight(CPanel& panel, int direction)
{
    const long count = panel.menu->getNbEntries();
    long i = panel.highlighted;
    for (long step = 0; step < count; ++step)
    {
        // Wraps around: with 5 entries, moving up from 0 gives (0 - 1 + 5) % 5 = 4. With nothing
        // highlighted, the search starts at the first or last entry. After count steps with no
        // navigable entry, the highlight stays as it was.
        i = i < 0 ? (direction > 0 ? 0 : count - 1) : (i + direction + count) % count;
        if (Navigable(panel.menu->getEntry(i)))
        {
            panel.highlighted = i;
            ensureVisible(panel, i);
            paint(panel);
            return;
        }
    }
}

bool CX11PopupDriver::grab()
{
    Display* dpy = window.display();
    // Both grabs go to the first panel's window with owner events on, so the other panels still
    // receive their own events.
    const Window target = panels.front().window;
    const auto start = std::chrono::steady_clock::now();
    bool pointer = false, keyboard = false;
    // Another client may hold a grab for a moment; after that, run without one.
    while (!(pointer && keyboard))
    {
        // Each missing grab is retried every 10 ms until both succeed or 200 ms pass; the result
        // is the pointer grab alone, so the menu may run without the keyboard.
        if (!pointer)
            pointer = XGrabPointer(dpy, target, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                   GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
        if (!keyboard)
            keyboard = XGrabKeyboard(dpy, target, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
        if (pointer && keyboard)
            break;
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kGrabRetryMs))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return pointer;
}

bool CX11PopupDriver::run(COptionMenu& top, const CRect& anchor, COptionMenu*& owner, long& index)
{
    // An empty menu shows nothing and counts as dismissed.
    if (!window.isAlive() || top.getNbEntries() == 0)
        return false;
    CPlatformWork work(&window);
    Display* dpy = window.display();
    const Window frameWindow = window.window();
    const int screen = DefaultScreen(dpy);
    // The screen size is kept for placing panels in openPanel and openSubmenuOf.
    screenWidth = DisplayWidth(dpy, screen);
    screenHeight = DisplayHeight(dpy, screen);

    int rootX = 0, rootY = 0;
    Window child = 0;
    // In popup style the menu opens at the view's top, covering it, and otherwise just below it,
    // in both cases at its left edge, translated to root coordinates.
    const long anchorY = (top.getStyle() & kPopupStyle) ? anchor.top : anchor.bottom;
    XTranslateCoordinates(dpy, frameWindow, RootWindow(dpy, screen), (int)anchor.left, (int)anchorY, &rootX, &rootY,
                          &child);
    // The anchor's width is the top panel's minimum width.
    openPanel(&top, rootX, rootY, (int)anchor.width(), false, 0);
    grab();

    bool done = false, chosen = false;
    bool entered = false;       // the pointer moved into a panel
    bool pressedInside = false; // a press inside a panel since the popup opened
    XEvent event;
    while (!done && window.waitForEvent(event))
    {
        // Events that serveFrameWhileModal takes are not handled here.
        if (window.serveFrameWhileModal(event))
            continue;
        switch (event.type)
        {
        case MotionNotify:
        {
            const int level = panelAt(event.xmotion.x_root, event.xmotion.y_root);
            if (level >= 0)
            {
                entered = true;
                // Motion inside a panel updates that level's highlight and its open submenu.
                hover((size_t)level, itemAt(panels[(size_t)level], event.xmotion.x_root, event.xmotion.y_root));
            }
            break;
        }
        case ButtonPress:
        {
            const int level = panelAt(event.xbutton.x_root, event.xbutton.y_root);
            const unsigned button = event.xbutton.button;
            // Buttons 4 and 5 scroll the panel under the pointer by three rows; content 400 high
            // in a 300-high window scrolls between 0 and 100.
            if (button == 4 || button == 5)
            {
                if (level >= 0)
                {
                    CPanel& panel = panels[(size_t)level];
                    const int limit = std::max(0, panel.contentHeight - panel.height);
                    panel.scroll = std::max(0, std::min(limit, panel.scroll + (button == 4 ? -1 : 1) * 3 * kItemHeight));
                    paint(panel);
                }
                break;
            }
            // A press outside every panel dismisses and goes no further.
            if (level < 0)
                done = true;
            else
                pressedInside = true;
            break;
        }
        case ButtonRelease:
        {
            // Releases of the wheel buttons are ignored.
            if (event.xbutton.button > 3)
                break;
            const int level = panelAt(event.xbutton.x_root, event.xbutton.y_root);
            if (level < 0 || !(entered || pressedInside))
                break;  // the release of the click that opened the menu
            CPanel& panel = panels[(size_t)level];
            const long item = itemAt(panel, event.xbutton.x_root, event.xbutton.y_root);
            // A release over a separator, a disabled row, a title or a submenu holder leaves the
            // menu open.
            if (IsChoosable(panel.menu->getEntry(item)))
            {
                owner = panel.menu;
                index = item;
                chosen = done = true;
            }
            break;
        }
        case KeyPress:
        {
            const KeySym key = XLookupKeysym(&event.xkey, 0);
            // Keys act on the deepest panel.
            const size_t level = panels.size() - 1;
            CPanel& panel = panels[level];
            const CMenuItem* current = panel.menu->getEntry(panel.highlighted);
            if (key == XK_Escape)
                done = true;
            else if (key == XK_Up || key == XK_KP_Up)
                moveHighlight(panel, -1);
            else if (key == XK_Down || key == XK_KP_Down)
                moveHighlight(panel, 1);
            else if (key == XK_Left || key == XK_KP_Left)
            {
                // Left closes the deepest submenu; at the top level it does nothing.
                if (level > 0)
                    closeFrom(level);
            }
            else if (key == XK_Right || key == XK_KP_Right || key == XK_Return || key == XK_KP_Enter)
            {
                // Right, Return and Enter on a navigable submenu holder open its submenu and
                // highlight the submenu's first navigable entry.
                if (current && current->getSubmenu() && Navigable(current))
                {
                    openSubmenuOf(level, panel.highlighted);
                    if (panels.size() > level + 1)
                        moveHighlight(panels.back(), 1);
                }
                else if ((key == XK_Return || key == XK_KP_Enter) && IsChoosable(current))
                {
                    // Only Return or Enter chooses; Right on a choosable item does nothing.
                    owner = panel.menu;
                    index = panel.highlighted;
                    chosen = done = true;
                }
            }
            break;
        }
        case Expose:
            for (CPanel& panel : panels)
                if (panel.window == event.xexpose.window)
                    paint(panel);
            break;
        default:
            // Nothing reaches the frame while the popup runs.
            break;
        }
    }

    // Panels close before the grabs are released, and the sync delivers any errors while the work
    // bracket is still open.
    closeAll();
    XUngrabPointer(dpy, CurrentTime);
    XUngrabKeyboard(dpy, CurrentTime);
    XSync(dpy, False);
    return chosen;
}

}  // namespace detail
}  // namespace VSTGUI

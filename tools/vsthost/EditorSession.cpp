/*
 * Opens a VST effect's editor in an X window while audio plays through the effect.
 * RunEditorSession uses the user's display, or starts a private Xvfb server and points DISPLAY at
 * it when a PNG is wanted. It sizes a fixed window to the editor's rectangle and opens the editor
 * inside it. Then a CAudioThread plays the signal through the host in real time while the main
 * thread drains X events and sends idle calls to the editor. In picture mode the loop ends after
 * the requested seconds of audio have played, and WriteWindowPng copies the window's pixels to a
 * PNG. The audio thread is joined before the editor is closed.
 */
#include "EditorSession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo/cairo.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "VstHost.h"
#include "Xvfb.h"

namespace {

using Clock = std::chrono::steady_clock;

// About 60 idle calls a second, as hosts give their editors.
constexpr std::chrono::milliseconds IDLE_INTERVAL(16);

// Plays the signal through the effect in host blocks, each when its time has come.
class CAudioThread
{
public:
    CAudioThread(CVstHost& host, const std::vector<float>& left, const std::vector<float>& right, int block)
        : host(host), left(left), right(right), block(block > 0 ? block : 512)
    {
        // The thread starts in the constructor body, after every other member has been
        // initialised; thread is declared last, so the member order matters.
        thread = std::thread([this] { Run(); });
    }
    // Stops the loop and joins, so the current block finishes before the host is released.
    ~CAudioThread()
    {
        running = false;
        thread.join();
    }
    // Safe to call from the main thread because played is atomic; 48000 samples at 48 kHz reads as
    // 1 s.
    double PlayedSeconds() const { return played.load() / (double)host.SampleRate(); }

private:
    void Run()
    {
        std::vector<float> inL(block), inR(block), outL(block), outR(block);
        float* inputs[2] = {inL.data(), inR.data()};
        float* outputs[2] = {outL.data(), outR.data()};
        const size_t length = left.size();
        size_t position = 0;
        const Clock::time_point start = Clock::now();
        while (running)
        {
            for (int i = 0; i < block; ++i)
            {
                // The signal loops from the start when it ends, and an empty signal plays as
                // silence.
                inL[i] = length ? left[position] : 0.f;
                inR[i] = length ? right[position] : 0.f;
                if (length && ++position == length)
                    position = 0;
            }
            host.Process(inputs, outputs, block);
            played += block;
            // Sleeps until the absolute time the audio played so far would take, measured from
            // start, so blocks keep real-time pace without drift: 512 samples at 48 kHz are due
            // every 10.67 ms.
            std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                                      played.load() / (double)host.SampleRate())));
        }
    }

    CVstHost& host;
    const std::vector<float>& left;
    const std::vector<float>& right;
    const int block;
    std::atomic<bool> running{true};
    std::atomic<long long> played{0};
    std::thread thread;
};

struct CDisplay
{
    explicit CDisplay(const char* name) : dpy(XOpenDisplay(name)) {}
    ~CDisplay()
    {
        if (dpy)
            XCloseDisplay(dpy);
    }
    Display* dpy;
};

Window MakeWindow(Display* dpy, int width, int height, const std::string& title, Atom deleteWindow)
{
    const int screen = DefaultScreen(dpy);
    const Window window = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 0, 0, (unsigned)width, (unsigned)height, 0,
                                              BlackPixel(dpy, screen), BlackPixel(dpy, screen));
    XStoreName(dpy, window, title.c_str());
    XSizeHints* hints = XAllocSizeHints();
    // Equal minimum and maximum size hints ask the window manager to keep the window at the
    // editor's size.
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = width;
    hints->min_height = hints->max_height = height;
    XSetWMNormalHints(dpy, window, hints);
    XFree(hints);
    // With WM_DELETE_WINDOW registered, the close button sends a ClientMessage, which ServeWindow
    // watches for, rather than killing the connection.
    Atom protocols[] = {deleteWindow};
    XSetWMProtocols(dpy, window, protocols, 1);
    MapWindowAndWait(dpy, window);
    return window;
}

// False once the user closed or destroyed the window.
bool ServeWindow(Display* dpy, Window window, Atom deleteWindow)
{
    // Handles only events already queued, so it never blocks the idle loop; other events are read
    // and dropped.
    bool open = true;
    while (XPending(dpy))
    {
        XEvent event;
        XNextEvent(dpy, &event);
        if (event.type == ClientMessage && event.xclient.window == window &&
            (Atom)event.xclient.data.l[0] == deleteWindow)
            open = false;
        if (event.type == DestroyNotify && event.xdestroywindow.window == window)
            open = false;
    }
    return open;
}

}  // namespace

void MapWindowAndWait(void* display, unsigned long window)
{
    Display* dpy = static_cast<Display*>(display);
    // Selecting StructureNotify also makes DestroyNotify reach ServeWindow. The loop blocks until
    // the window is mapped and discards the events before that.
    XSelectInput(dpy, window, StructureNotifyMask);
    XMapWindow(dpy, window);
    XEvent event;
    do
        XNextEvent(dpy, &event);
    while (event.type != MapNotify);
}

bool WriteWindowPng(void* display, unsigned long window, const std::string& path, std::string& error)
{
    Display* dpy = static_cast<Display*>(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(dpy, window, &attributes))
    {
        error = "the window is gone";
        return false;
    }
    XImage* image =
        XGetImage(dpy, window, 0, 0, (unsigned)attributes.width, (unsigned)attributes.height, AllPlanes, ZPixmap);
    if (!image)
    {
        error = "cannot read the window's pixels";
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, attributes.width, attributes.height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned long redMask = image->red_mask, greenMask = image->green_mask, blueMask = image->blue_mask;
    // Converts one colour field to 0..255 by shifting to the mask's lowest set bit and scaling by
    // its largest value: with mask 0xF800, the shift is 11, the maximum is 31, and a field of 31
    // gives 255.
    auto channel = [](unsigned long pixel, unsigned long mask) -> uint32_t {
        if (!mask)
            return 0;
        int shift = 0;
        while (!((mask >> shift) & 1))
            ++shift;
        const unsigned long maximum = mask >> shift;
        return (uint32_t)(((pixel & mask) >> shift) * 255 / maximum);
    };
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
        {
            const unsigned long pixel = XGetPixel(image, x, y);
            *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) =
                channel(pixel, redMask) << 16 | channel(pixel, greenMask) << 8 | channel(pixel, blueMask);
        }
    XDestroyImage(image);
    // Cairo has to be told about pixels written directly into its data before it writes the PNG.
    cairo_surface_mark_dirty(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
    {
        error = "cannot write " + path + " (" + cairo_status_to_string(status) + ")";
        return false;
    }
    return true;
}

bool RunEditorSession(CVstHost& host, const std::vector<float>& left, const std::vector<float>& right,
                      const CEditorSessionOptions& options, std::string& error)
{
    AEffect* effect = host.Effect();
    if (!effect || !(effect->flags & effFlagsHasEditor))
    {
        error = "the effect has no editor";
        return false;
    }
    // A non-empty PNG path alone selects picture mode.
    const bool picture = !options.pngPath.empty();
    // The effect's GUI connects to $DISPLAY, so a picture's private server becomes ours too.
    vxhost::CXvfb server;
    if (picture)
    {
        const std::string program = vxhost::FindInPath("Xvfb");
        if (program.empty() || !server.Start(program))
        {
            error = "--editor-png needs Xvfb, which " + std::string(program.empty() ? "is not installed" : "did not start");
            return false;
        }
        // Overwrites any DISPLAY the user had, so the editor and the connection below both use the
        // private server.
        setenv("DISPLAY", server.display.c_str(), 1);
    }
    else if (!std::getenv("DISPLAY"))
    {
        error = "--editor needs an X display (DISPLAY is not set); --editor-png FILE works without one";
        return false;
    }

    // Passing null makes Xlib use DISPLAY, which the code above has just set or checked.
    CDisplay display(nullptr);
    if (!display.dpy)
    {
        error = "cannot open the X display";
        return false;
    }
    ERect* rect = nullptr;
    // The effect fills in a pointer to its own rectangle; null or an empty rectangle means there
    // is no size to build a window from.
    host.Dispatch(effEditGetRect, 0, 0, &rect);
    if (!rect || rect->right <= rect->left || rect->bottom <= rect->top)
    {
        error = "the editor gives no size";
        return false;
    }
    const Atom deleteWindow = XInternAtom(display.dpy, "WM_DELETE_WINDOW", False);
    const Window window = MakeWindow(display.dpy, rect->right - rect->left, rect->bottom - rect->top,
                                     host.EffectName() + " - vsthost", deleteWindow);
    // The window is mapped before the editor is opened, and the X window id is passed as the
    // parent pointer.
    if (!host.Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(window)))
    {
        XDestroyWindow(display.dpy, window);
        error = "the editor did not open";
        return false;
    }

    bool ok = true;
    {
        // Scoped to this block, so the audio thread is joined before effEditClose.
        CAudioThread audio(host, left, right, options.blockSize);
        while (ServeWindow(display.dpy, window, deleteWindow))
        {
            host.Dispatch(effEditIdle);
            // Only picture mode ends on time; an interactive session runs until the user closes
            // the window.
            if (picture && audio.PlayedSeconds() >= options.seconds)
                break;
            std::this_thread::sleep_for(IDLE_INTERVAL);
        }
        if (picture)
        {
            // The last idle's paint has reached the server once ours has answered.
            host.Dispatch(effEditIdle);
            XSync(display.dpy, False);
            // One last idle call, then XSync, then a short pause, so the editor's last paint is in
            // the window before its pixels are read.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ok = WriteWindowPng(display.dpy, window, options.pngPath, error);
        }
    }
    // The editor is closed before its parent window is destroyed, and XSync flushes both requests
    // before the connection closes.
    host.Dispatch(effEditClose);
    XDestroyWindow(display.dpy, window);
    XSync(display.dpy, False);
    return ok;
}

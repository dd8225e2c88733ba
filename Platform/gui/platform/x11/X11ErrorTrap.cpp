/*
 * Keeps a process-wide registry of our X connections and the sink for each, plus a nesting count
 * and the replaced handler, all under one mutex. A trap installs OurHandler when the first one
 * opens and restores the old handler when the last one closes. The handler sorts errors by
 * connection: ours are counted, logged and reported to the sink, while others go on to the
 * previous handler.
 */
#include "X11ErrorTrap.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

#include "Platform/gui/platform/PlatformFrame.h"

namespace VSTGUI {

namespace {

std::mutex g_lock;
std::map<Display*, detail::IX11ErrorSink*> g_connections;
int g_depth = 0;
XErrorHandler g_previous = nullptr;
std::atomic<long> g_errors{0};

int OurHandler(Display* display, XErrorEvent* error)
{
    detail::IX11ErrorSink* sink = nullptr;
    bool ours = false;
    XErrorHandler previous = nullptr;
    {
        // Only the lookup holds the lock; the sink and any previous handler run after it is
        // released, so a sink that registers or unregisters does not block on it.
        std::lock_guard<std::mutex> lock(g_lock);
        auto found = g_connections.find(display);
        ours = found != g_connections.end();
        if (ours)
            sink = found->second;
        previous = g_previous;
    }
    if (!ours)
        return previous ? previous(display, error) : 0;
    // The counter is atomic, so GetX11ErrorCount reads it without the lock.
    const long count = g_errors.fetch_add(1, std::memory_order_relaxed) + 1;
    // Logging stops after 20 of our errors, while counting and reporting to the sink go on.
    if (count <= 20)
    {
        char text[128] = {0};
        XGetErrorText(display, error->error_code, text, sizeof(text) - 1);
        std::fprintf(stderr, "vxgui: X error %s (request %d.%d, resource 0x%lx)\n", text,
                     (int)error->request_code, (int)error->minor_code, (unsigned long)error->resourceid);
    }
    if (sink)
        sink->onXError(*error);
    // Returning here, instead of calling the default handler, keeps the process running.
    return 0;
}

}  // namespace

long GetX11ErrorCount()
{
    return g_errors.load(std::memory_order_relaxed);
}

namespace detail {

void RegisterX11Connection(Display* display, IX11ErrorSink* sink)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_connections[display] = sink;
}

void UnregisterX11Connection(Display* display)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_connections.erase(display);
}

CX11ErrorTrap::CX11ErrorTrap(Display* display) : display(display)
{
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_depth++ == 0)
        g_previous = XSetErrorHandler(OurHandler);
}

CX11ErrorTrap::~CX11ErrorTrap()
{
    // Syncing first makes the server report errors from this scope's requests now, while
    // OurHandler is still installed.
    if (display)
        XSync(display, False);
    std::lock_guard<std::mutex> lock(g_lock);
    if (--g_depth == 0)
    {
        XSetErrorHandler(g_previous);
        g_previous = nullptr;
    }
}

}  // namespace detail
}  // namespace VSTGUI

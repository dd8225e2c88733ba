// Xlib's error handler is process-wide and its default ends the process, so every block of our
// Xlib work runs with our handler installed: it counts and logs errors of our connections and
// passes any other connection's errors to the handler it replaced.
#pragma once

#include <X11/Xlib.h>

namespace VSTGUI {
namespace detail {

class IX11ErrorSink
{
public:
    virtual ~IX11ErrorSink() = default;
    virtual void onXError(const XErrorEvent& error) = 0;
};

// Our connections and who hears about their errors.
void RegisterX11Connection(Display* display, IX11ErrorSink* sink);
void UnregisterX11Connection(Display* display);

// Installs our handler for the scope (nested scopes share one installation); the outermost
// scope syncs its connection before putting the previous handler back.
class CX11ErrorTrap
{
public:
    explicit CX11ErrorTrap(Display* display);
    ~CX11ErrorTrap();
    CX11ErrorTrap(const CX11ErrorTrap&) = delete;
    CX11ErrorTrap& operator=(const CX11ErrorTrap&) = delete;

private:
    Display* display;
};

}  // namespace detail
}  // namespace VSTGUI

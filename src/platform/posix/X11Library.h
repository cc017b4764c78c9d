// The X11 client library, loaded at run time: the launcher links no X library, so it still starts where none is
// installed or no display is reachable, and then every desktop function does nothing.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>
#include <vector>

namespace platform {
namespace x11 {

// clang-format off
#define ZELTO_X11_FUNCTIONS(F) \
    F(XInitThreads) \
    F(XOpenDisplay) \
    F(XCloseDisplay) \
    F(XSetErrorHandler) \
    F(XFlush) \
    F(XSync) \
    F(XFree) \
    F(XInternAtom) \
    F(XGetWindowProperty) \
    F(XChangeProperty) \
    F(XQueryTree) \
    F(XGetWindowAttributes) \
    F(XSendEvent) \
    F(XMapWindow) \
    F(XRaiseWindow) \
    F(XMapRaised) \
    F(XWithdrawWindow) \
    F(XSetInputFocus) \
    F(XGetInputFocus) \
    F(XCreateWindow) \
    F(XDestroyWindow) \
    F(XStoreName) \
    F(XSetClassHint) \
    F(XSetWMNormalHints) \
    F(XSetWMProtocols) \
    F(XSelectInput) \
    F(XCreatePixmap) \
    F(XFreePixmap) \
    F(XCreateGC) \
    F(XFreeGC) \
    F(XSetForeground) \
    F(XFillRectangle) \
    F(XDrawRectangle) \
    F(XCreateImage) \
    F(XPutImage) \
    F(XSetWindowBackgroundPixmap) \
    F(XClearWindow) \
    F(XLoadQueryFont) \
    F(XFreeFont) \
    F(XSetFont) \
    F(XDrawString) \
    F(XTextWidth) \
    F(XPending) \
    F(XNextEvent) \
    F(XAllocColor) \
    F(XLookupKeysym)
// clang-format on

struct Library {
#define ZELTO_X11_MEMBER(name) decltype(&::name) name = nullptr;
    ZELTO_X11_FUNCTIONS(ZELTO_X11_MEMBER)
#undef ZELTO_X11_MEMBER
};

// The loaded library, or null when libX11.so.6 or one of its functions is missing. Loaded once.
const Library* library();
// A new connection to the display that DISPLAY names; null without library, DISPLAY or server. Errors of requests
// on it (a window that went away meanwhile) are ignored instead of ending the process.
Display* openDisplay();
void closeDisplay(Display* display);

// Runs `use` on the process-wide connection for window queries, one call at a time; false when there is no display.
bool withDesktop(const std::function<void(const Library& x, Display* display)>& use);

// The atom of `name` on `display`.
Atom atom(const Library& x, Display* display, const char* name);
// A property of 32-bit items (window ids, cardinals, atoms) as a list; empty when absent or of another format.
std::vector<unsigned long> longProperty(const Library& x, Display* display, Window window, const char* name);

// A client message about `window` to the root window, as EWMH asks clients to address the window manager.
void sendToRoot(const Library& x, Display* display, Window window, const char* message, long first, long second);
bool hasWindowManager(const Library& x, Display* display);

}  // namespace x11
}  // namespace platform

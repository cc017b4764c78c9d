/*
 * Loads libX11 at run time into one shared table of function pointers and opens display
 * connections through it. The first call to library() resolves every listed function, starts
 * Xlib's thread support and installs an error handler. Each connection opened here is recorded in
 * a small fixed set of atomic slots, so the handler can tell this file's connections from anyone
 * else's. withDesktop serializes use of one lazily opened, process-long connection. The remaining
 * helpers wrap the atom, property and client-message requests that window queries need.
 */
#include "platform/posix/X11Library.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

#include "platform/Platform.h"
#include "platform/PlatformEnvironment.h"

namespace platform {
namespace x11 {
namespace {

// The connections this file opened: their errors are ours to ignore. Others (a Java toolkit's) keep the handler
// that was there before.
constexpr int kOwnDisplays = 8;
// Atomic so that onError, which Xlib may call on any thread, can read the slots without taking a
// lock; an empty slot holds null.
std::atomic<Display*> gOwnDisplays[kOwnDisplays];
XErrorHandler gPreviousHandler = nullptr;

bool isOwnDisplay(Display* display) {
    for (auto& own : gOwnDisplays)
        if (own.load() == display) return true;
    return false;
}

// For a connection opened here the error is swallowed by returning 0. Otherwise it goes to the
// handler that was installed before; when there was none, it is swallowed too.
int onError(Display* display, XErrorEvent* error) {
    if (isOwnDisplay(display) || !gPreviousHandler) return 0;
    return gPreviousHandler(display, error);
}

// Claims the first empty slot with a compare-and-swap, so two threads never take the same slot.
// Returns false when all eight slots are in use.
bool remember(Display* display) {
    for (auto& own : gOwnDisplays) {
        Display* expected = nullptr;
        if (own.compare_exchange_strong(expected, display)) return true;
    }
    return false;
}

// Clears every slot that holds this display and leaves the others alone.
void forget(Display* display) {
    for (auto& own : gOwnDisplays) {
        Display* expected = display;
        own.compare_exchange_strong(expected, nullptr);
    }
}

// Opened with RTLD_LOCAL, so the X symbols stay out of the global namespace. The table is static
// because library() hands out a pointer to it for the life of the process.
Library* load() {
    void* handle = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    static Library loaded;
    bool complete = true;
#define ZELTO_X11_RESOLVE(name)                                              \
    loaded.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
    complete = complete && loaded.name;
    // Each listed function is resolved. A single missing one makes the whole library count as
    // absent.
    ZELTO_X11_FUNCTIONS(ZELTO_X11_RESOLVE)
#undef ZELTO_X11_RESOLVE
    if (!complete) return nullptr;
    // Several threads talk to the server (the splash thread, the main thread's hand-over and hide).
    loaded.XInitThreads();
    // XSetErrorHandler returns the handler it replaces, and onError keeps it for connections that
    // are not ours.
    gPreviousHandler = loaded.XSetErrorHandler(onError);
    return &loaded;
}

std::mutex& desktopLock() {
    // Allocated and never destroyed, so the mutex stays usable while static objects are torn down
    // at exit.
    static std::mutex* lock = new std::mutex;
    return *lock;
}

}  // namespace

const Library* library() {
    // The load runs once. A failure is kept as null and never retried.
    static const Library* loaded = load();
    return loaded;
}

Display* openDisplay() {
    std::string name;
    // An empty DISPLAY counts the same as an unset one.
    if (!getEnvironmentVariable("DISPLAY", name) || name.empty()) return nullptr;
    const Library* x = library();
    if (!x) return nullptr;
    Display* display = x->XOpenDisplay(name.c_str());
    // A connection that finds no free slot is closed at once. Left open, its errors would reach
    // the previous handler instead of being ignored.
    if (display && !remember(display)) {
        x->XCloseDisplay(display);
        return nullptr;
    }
    return display;
}

void closeDisplay(Display* display) {
    if (!display) return;
    library()->XCloseDisplay(display);
    forget(display);
}

bool withDesktop(const std::function<void(const Library& x, Display* display)>& use) {
    std::lock_guard<std::mutex> guard(desktopLock());
    // Opened once: a start without a display asks only once, and the connection stays for the process.
    static Display* display = openDisplay();
    // A failed first open is cached too, so later calls return false without trying again.
    if (!display) return false;
    use(*library(), display);
    return true;
}

Atom atom(const Library& x, Display* display, const char* name) { return x.XInternAtom(display, name, False); }

std::vector<unsigned long> longProperty(const Library& x, Display* display, Window window, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    // The length 65536 is counted in 32-bit units, and any property type is accepted.
    if (x.XGetWindowProperty(display, window, atom(x, display, name), 0, 65536, False, AnyPropertyType, &type, &format,
                             &count, &after, &data) != Success)
        return items;
    // Xlib hands 32-bit items over as longs.
    if (data && format == 32)
        items.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
    // The buffer is freed even when its format was not 32 and nothing was copied.
    if (data) x.XFree(data);
    return items;
}

void sendToRoot(const Library& x, Display* display, Window window, const char* message, long first, long second) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom(x, display, message);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    x.XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

bool hasWindowManager(const Library& x, Display* display) {
    return !longProperty(x, display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK").empty();
}

}  // namespace x11
}  // namespace platform

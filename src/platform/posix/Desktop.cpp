// Top-level windows on POSIX systems, through X11 when a display is reachable: the window manager's client list with
// each window's process id (a walk of the window tree when no manager publishes the list), minimised state from the
// window manager's properties, and raising through the window manager's activation message as pagers send it.
// Without a display no window is ever found, counted or raised. A terminal has no window of the process's own.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/PlatformDesktop.h"
#include "platform/PlatformSplash.h"
#include "platform/posix/OwnWindows.h"
#include "platform/posix/X11Library.h"

namespace platform {
namespace {

using x11::Library;

constexpr unsigned long kIconicState = 3;  // WM_STATE
constexpr long kSourcePager = 2;           // _NET_ACTIVE_WINDOW: the request comes from a pager

std::atomic<unsigned long> gOwnWindow{0};
std::atomic<bool> gOwnWindowShown{false};

Window toWindow(void* window) { return static_cast<Window>(reinterpret_cast<uintptr_t>(window)); }
void* fromWindow(Window window) { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }

bool hasProperty(const Library& x, Display* display, Window window, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int result = x.XGetWindowProperty(display, window, x11::atom(x, display, name), 0, 0, False, AnyPropertyType, &type,
                                      &format, &count, &after, &data);
    if (data) x.XFree(data);
    return result == Success && type != None;
}

// Without a window manager's list: the root's children, or for a manager that frames its clients, the framed
// client below each child (the window carrying WM_STATE). Front to back.
std::vector<Window> walkTree(const Library& x, Display* display) {
    std::vector<Window> found;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!x.XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return found;
    for (unsigned int i = count; i-- > 0;) {
        Window child = children[i];
        if (hasProperty(x, display, child, "WM_STATE") || hasProperty(x, display, child, "_NET_WM_PID")) {
            found.push_back(child);
            continue;
        }
        Window* inner = nullptr;
        unsigned int innerCount = 0;
        if (!x.XQueryTree(display, child, &root, &parent, &inner, &innerCount)) continue;
        for (unsigned int j = innerCount; j-- > 0;)
            if (hasProperty(x, display, inner[j], "WM_STATE")) found.push_back(inner[j]);
        if (inner) x.XFree(inner);
    }
    if (children) x.XFree(children);
    return found;
}

std::vector<Window> topLevelWindows(const Library& x, Display* display) {
    if (!x11::hasWindowManager(x, display)) return walkTree(x, display);
    Window root = DefaultRootWindow(display);
    std::vector<unsigned long> list = x11::longProperty(x, display, root, "_NET_CLIENT_LIST_STACKING");
    if (!list.empty()) {
        std::reverse(list.begin(), list.end());  // bottom to top as published
        return {list.begin(), list.end()};
    }
    list = x11::longProperty(x, display, root, "_NET_CLIENT_LIST");
    return {list.begin(), list.end()};
}

std::string stringProperty(const Library& x, Display* display, Window window, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (x.XGetWindowProperty(display, window, x11::atom(x, display, name), 0, 1024, False, AnyPropertyType, &type,
                             &format, &count, &after, &data) == Success &&
        data && format == 8)
        text.assign(reinterpret_cast<char*>(data), count);
    if (data) x.XFree(data);
    return text;
}

std::string hostName() {
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

bool isMinimised(const Library& x, Display* display, Window window) {
    std::vector<unsigned long> state = x11::longProperty(x, display, window, "WM_STATE");
    if (!state.empty() && state[0] == kIconicState) return true;
    Atom hidden = x11::atom(x, display, "_NET_WM_STATE_HIDDEN");
    for (unsigned long item : x11::longProperty(x, display, window, "_NET_WM_STATE"))
        if (item == hidden) return true;
    return false;
}

}  // namespace

void setOwnWindowShown(unsigned long window, bool shown) {
    gOwnWindowShown = shown;
    gOwnWindow = window;
}

bool ownWindowShown(unsigned long window, bool& shown) {
    if (window == 0 || window != gOwnWindow.load()) return false;
    shown = gOwnWindowShown.load();
    return true;
}

bool consoleTitle(std::string&) { return false; }

bool setConsoleTitle(const std::string&) { return false; }

void* findWindowByTitle(const std::string&) { return nullptr; }

uint32_t tickCount() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                 static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

// The list is taken first and visited after, so the visitor may ask about each window.
void forEachTopLevelWindow(const std::function<void(void* window)>& visit) {
    std::vector<Window> windows;
    x11::withDesktop([&windows](const Library& x, Display* display) { windows = topLevelWindows(x, display); });
    for (Window window : windows) visit(fromWindow(window));
}

// As on Windows, a minimised window still counts as visible; a withdrawn one does not.
bool isWindowVisible(void* window) {
    bool shown = false;
    if (ownWindowShown(toWindow(window), shown)) return shown;
    x11::withDesktop([window, &shown](const Library& x, Display* display) {
        XWindowAttributes attributes{};
        if (!x.XGetWindowAttributes(display, toWindow(window), &attributes)) return;
        shown = attributes.map_state == IsViewable || isMinimised(x, display, toWindow(window));
    });
    return shown;
}

bool isWindowMinimised(void* window) {
    bool minimised = false;
    x11::withDesktop([window, &minimised](const Library& x, Display* display) {
        minimised = isMinimised(x, display, toWindow(window));
    });
    return minimised;
}

// A process id is only meaningful for a client on this machine.
uint32_t windowProcessId(void* window) {
    uint32_t pid = 0;
    if (!window) return pid;
    x11::withDesktop([window, &pid](const Library& x, Display* display) {
        std::vector<unsigned long> ids = x11::longProperty(x, display, toWindow(window), "_NET_WM_PID");
        if (ids.empty()) return;
        std::string machine = stringProperty(x, display, toWindow(window), "WM_CLIENT_MACHINE");
        if (!machine.empty() && machine != hostName()) return;
        pid = static_cast<uint32_t>(ids[0]);
    });
    return pid;
}

// Mapping an iconic client asks its window manager to show it again (the normal state).
void restoreWindow(void* window) {
    x11::withDesktop([window](const Library& x, Display* display) {
        x.XMapWindow(display, toWindow(window));
        x.XFlush(display);
    });
}

void setForegroundWindow(void* window) {
    x11::withDesktop([window](const Library& x, Display* display) {
        if (x11::hasWindowManager(x, display)) {
            x11::sendToRoot(x, display, toWindow(window), "_NET_ACTIVE_WINDOW", kSourcePager, CurrentTime);
        } else {
            x.XRaiseWindow(display, toWindow(window));
            x.XSetInputFocus(display, toWindow(window), RevertToParent, CurrentTime);
        }
        x.XFlush(display);
    });
}

// X11 has no pop-up ownership to follow: a dialog is a window of its own in the client list.
void* lastActivePopup(void* window) { return window; }

void* foregroundWindow() {
    Window active = 0;
    x11::withDesktop([&active](const Library& x, Display* display) {
        std::vector<unsigned long> list =
            x11::longProperty(x, display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW");
        if (!list.empty()) {
            active = list[0];
            return;
        }
        int revert = 0;
        x.XGetInputFocus(display, &active, &revert);
        if (active == PointerRoot) active = 0;
    });
    return fromWindow(active);
}

}  // namespace platform

// The native splash window on X11: a window of the splash type (undecorated, asked for a fixed size and place, centred
// on the screen), managed like any other window so that it is one of the process's windows and stacks as they do.
// Its background is the composed picture, so the server paints it at once and on every exposure without a round
// trip. The splash thread owns its own connection; without a display or without the X library there is no window
// and the splash thread ends at its first tick.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/Platform.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformSplash.h"
#include "platform/posix/BitmapPixels.h"
#include "platform/posix/ElfResource.h"
#include "platform/posix/OwnWindows.h"
#include "platform/posix/X11Library.h"
#include "platform/posix/X11Text.h"

namespace platform {
namespace {

using x11::Library;

const char kClassName[] = "ZeltoSplashScreen";
constexpr uint32_t kLightGrey = 0xC0C0C0;  // the stock light-grey brush

// The splash thread's window. Only that thread paints; other threads only map or withdraw it by its id.
struct Splash {
    const Library* x = nullptr;
    Display* display = nullptr;
    Window window = 0;
    Pixmap canvas = 0;
    GC gc = nullptr;
    SplashLook look;
    BitmapPixels image;
    std::unique_ptr<X11Text> statusFont, versionFont;
    bool textsDrawn = false;
};

thread_local Splash* tSplash = nullptr;
std::string gFailure = "no splash window was asked for";

Window toWindow(void* window) { return static_cast<Window>(reinterpret_cast<uintptr_t>(window)); }

int channelShift(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++shift;
    return shift;
}

// 0xRRGGBB as a pixel of a true-colour visual.
unsigned long pixelOf(const Visual* visual, uint32_t rgb) {
    auto scale = [](uint32_t value, unsigned long mask) {
        int shift = channelShift(mask);
        unsigned long max = mask >> shift;
        return ((value * max + 127) / 255) << shift;
    };
    return scale(rgb >> 16 & 0xFF, visual->red_mask) | scale(rgb >> 8 & 0xFF, visual->green_mask) |
           scale(rgb & 0xFF, visual->blue_mask);
}

// The light-grey fill with the bitmap at the top left, put on the canvas in one request.
void drawBackground(Splash& splash) {
    const Library& x = *splash.x;
    int screen = DefaultScreen(splash.display), width = splash.look.width, height = splash.look.height;
    Visual* visual = DefaultVisual(splash.display, screen);
    int depth = DefaultDepth(splash.display, screen);
    if (visual->c_class != TrueColor || depth < 15) {
        XColor grey{};
        grey.red = grey.green = grey.blue = 0xC0C0;
        x.XAllocColor(splash.display, DefaultColormap(splash.display, screen), &grey);
        x.XSetForeground(splash.display, splash.gc, grey.pixel);
        x.XFillRectangle(splash.display, splash.canvas, splash.gc, 0, 0, width, height);
        return;
    }
    XImage* image = x.XCreateImage(splash.display, visual, depth, ZPixmap, 0, nullptr, width, height, 32, 0);
    if (!image) return;
    image->data = static_cast<char*>(std::calloc(static_cast<size_t>(image->bytes_per_line), height));
    if (!image->data) {
        XDestroyImage(image);
        return;
    }
    unsigned long grey = pixelOf(visual, kLightGrey);
    int imageWidth = std::min(width, splash.image.width), imageHeight = std::min(height, splash.image.height);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            bool inImage = row < imageHeight && column < imageWidth;
            unsigned long pixel = inImage ? pixelOf(visual, splash.image.rgb[row * splash.image.width + column]) : grey;
            XPutPixel(image, column, row, pixel);
        }
    x.XPutImage(splash.display, splash.canvas, splash.gc, image, 0, 0, 0, 0, width, height);
    XDestroyImage(image);
}

void drawText(Splash& splash, std::unique_ptr<X11Text>& font, const SplashTextLook& look) {
    if (!font) font = openX11Text(*splash.x, splash.display, look);
    if (font) font->draw(splash.canvas, splash.gc, look.text, look.x, look.y, look.colour);
}

// Composes the whole picture off-screen and lets the server repaint the window from it. Without the texts it is
// ready before the fonts are (the font library's first start can take a while): the window shows the picture first.
void repaint(Splash& splash, bool withTexts) {
    drawBackground(splash);
    if (withTexts) {
        drawText(splash, splash.statusFont, splash.look.status);
        drawText(splash, splash.versionFont, splash.look.version);
        splash.textsDrawn = true;
    }
    splash.x->XSetWindowBackgroundPixmap(splash.display, splash.window, splash.canvas);
    splash.x->XClearWindow(splash.display, splash.window);
    splash.x->XFlush(splash.display);
}

void setProperties(Splash& splash) {
    const Library& x = *splash.x;
    Display* display = splash.display;
    x.XStoreName(display, splash.window, splash.look.title.c_str());
    x.XChangeProperty(display, splash.window, x11::atom(x, display, "_NET_WM_NAME"),
                      x11::atom(x, display, "UTF8_STRING"), 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(splash.look.title.data()),
                      static_cast<int>(splash.look.title.size()));
    XClassHint hint{const_cast<char*>(kClassName), const_cast<char*>(kClassName)};
    x.XSetClassHint(display, splash.window, &hint);
    long pid = static_cast<long>(currentProcessId());
    x.XChangeProperty(display, splash.window, x11::atom(x, display, "_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&pid), 1);
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    x.XChangeProperty(display, splash.window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<unsigned char*>(host), static_cast<int>(std::strlen(host)));
    long type = static_cast<long>(x11::atom(x, display, "_NET_WM_WINDOW_TYPE_SPLASH"));
    x.XChangeProperty(display, splash.window, x11::atom(x, display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
                      PropModeReplace, reinterpret_cast<unsigned char*>(&type), 1);
    // No frame, for managers that decorate splash windows anyway.
    long motifHints[5] = {2, 0, 0, 0, 0};  // flags: decorations; decorations: none
    Atom motif = x11::atom(x, display, "_MOTIF_WM_HINTS");
    x.XChangeProperty(display, splash.window, motif, motif, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(motifHints), 5);
}

// Where and how big the window is, as the program's own choice the manager should keep.
void setSizeHints(const Library& x, Display* display, Window window, int left, int top, const SplashLook& look) {
    XSizeHints hints{};
    hints.flags = USPosition | PPosition | PSize | PMinSize | PMaxSize;
    hints.x = left;
    hints.y = top;
    hints.width = hints.min_width = hints.max_width = look.width;
    hints.height = hints.min_height = hints.max_height = look.height;
    x.XSetWMNormalHints(display, window, &hints);
}

void destroy(Splash* splash) {
    if (!splash) return;
    setOwnWindowShown(0, false);
    splash->statusFont.reset();
    splash->versionFont.reset();
    x11::closeDisplay(splash->display);  // takes the window, canvas and context with it
    delete splash;
}

}  // namespace

void* createSplashWindow(void*, const SplashLook& look) {
    const Library* x = x11::library();
    std::string display;
    if (!getEnvironmentVariable("DISPLAY", display) || display.empty()) {
        gFailure = "no X display (DISPLAY is not set)";
        return nullptr;
    }
    if (!x) {
        gFailure = "the X library libX11.so.6 could not be loaded";
        return nullptr;
    }
    auto splash = std::make_unique<Splash>();
    splash->x = x;
    splash->look = look;
    splash->display = x11::openDisplay();
    if (!splash->display) {
        gFailure = "the X display " + display + " could not be opened";
        return nullptr;
    }
    // X11 sizes are 16-bit: a larger value would silently become another size.
    if (look.width <= 0 || look.height <= 0 || look.width > 32767 || look.height > 32767) {
        x11::closeDisplay(splash->display);
        gFailure = "the splash size " + std::to_string(look.width) + "x" + std::to_string(look.height) +
                   " is not a window size";
        return nullptr;
    }
    ResourceBytes bitmap = splashBitmapResource();
    if (bitmap.data) decodeBitmap(bitmap.data, bitmap.size, splash->image);
    Display* d = splash->display;
    int screen = DefaultScreen(d);
    int x0 = (DisplayWidth(d, screen) - look.width) / 2, y0 = (DisplayHeight(d, screen) - look.height) / 2;
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    splash->window = x->XCreateWindow(d, DefaultRootWindow(d), x0, y0, look.width, look.height, 0, CopyFromParent,
                                      InputOutput, CopyFromParent, CWBackPixmap, &attributes);
    setSizeHints(*x, d, splash->window, x0, y0, look);
    splash->canvas = x->XCreatePixmap(d, splash->window, look.width, look.height, DefaultDepth(d, screen));
    splash->gc = x->XCreateGC(d, splash->canvas, 0, nullptr);
    setProperties(*splash);
    repaint(*splash, false);
    // Other connections (a hide from the main thread) may act on the window from now on.
    x->XSync(d, False);
    tSplash = splash.release();
    return reinterpret_cast<void*>(static_cast<uintptr_t>(tSplash->window));
}

std::string splashWindowFailure() { return gFailure; }

// Through the process-wide connection: a hide may come from any thread. Any non-zero command shows the window.
// The X server does the hiding: nothing waits for the splash thread.
void hideWindowWithoutWaiting(void* window) { showWindow(window, kHideWindow); }

void showWindow(void* window, int command) {
    setOwnWindowShown(toWindow(window), command != 0);
    x11::withDesktop([window, command](const Library& x, Display* display) {
        if (command != 0)
            x.XMapRaised(display, toWindow(window));
        else
            x.XWithdrawWindow(display, toWindow(window), DefaultScreen(display));
        x.XSync(display, False);
    });
    if (command != 0 && tSplash && tSplash->window == toWindow(window) && !tSplash->textsDrawn) repaint(*tSplash, true);
}

// The above-others state: a request to the window manager, and the property it reads when it manages the window
// only after this request. Without a manager, raising it once is all there is.
void makeWindowTopmost(void* window) {
    x11::withDesktop([window](const Library& x, Display* display) {
        long above = static_cast<long>(x11::atom(x, display, "_NET_WM_STATE_ABOVE"));
        x.XChangeProperty(display, toWindow(window), x11::atom(x, display, "_NET_WM_STATE"), XA_ATOM, 32,
                          PropModeReplace, reinterpret_cast<unsigned char*>(&above), 1);
        if (x11::hasWindowManager(x, display))
            x11::sendToRoot(x, display, toWindow(window), "_NET_WM_STATE", 1 /* add */, above);
        else
            x.XRaiseWindow(display, toWindow(window));
        x.XSync(display, False);
    });
}

void setSplashStatusText(void* window, const std::string& text) {
    if (!tSplash || tSplash->window != toWindow(window)) return;
    tSplash->look.status.text = text;
    repaint(*tSplash, true);
}

// The window needs no events of its own (the server paints it from its background); whatever arrives anyway is
// read and dropped at every tick. After the last tick the window goes with its connection.
void runMessageLoopWithTimer(unsigned periodMs, const std::function<bool()>& tick) {
    timespec period{static_cast<time_t>(periodMs / 1000), static_cast<long>(periodMs % 1000) * 1000000L};
    for (;;) {
        nanosleep(&period, nullptr);
        if (Splash* splash = tSplash) {
            XEvent event;
            while (splash->x->XPending(splash->display)) splash->x->XNextEvent(splash->display, &event);
        }
        if (!tick()) break;
    }
    destroy(tSplash);
    tSplash = nullptr;
}

// Java 9 and later keep the library in lib/, Java 8 in lib/amd64/.
std::vector<std::string> splashLibraryCandidates(const std::string& jvmHome) {
    return {jvmHome + "/lib/libsplashscreen.so", jvmHome + "/lib/amd64/libsplashscreen.so"};
}

}  // namespace platform

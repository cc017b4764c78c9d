/*
 * Shows a modal message window with plain X11 calls: the text one line per row, a framed OK button
 * below it, and a title. showX11Message opens its own connection and a font, sizes the window to
 * the widest line, centres it on the screen and then blocks in MessageWindow::run until a click,
 * key or close request ends the wait. Painting happens only on Expose events and uses the font's
 * draw for the text and the GC for the button frame. The font is released before the connection is
 * closed, because it frees its resources on that connection.
 */
#include "platform/posix/X11MessageWindow.h"

#include <X11/keysym.h>

#include <algorithm>
#include <vector>

#include "platform/posix/X11Library.h"
#include "platform/posix/X11Text.h"

namespace platform {
namespace {

using x11::Library;

// The margin surrounds the text and also separates it from the button.
constexpr int kMargin = 16, kButtonWidth = 80, kButtonHeight = 28;
constexpr uint32_t kBlack = 0x000000;  // 0x00BBGGRR

// Splits at each newline and keeps empty pieces. "a\nb" gives "a" and "b", "a\n" gives "a" and "",
// and "" gives one empty line, so there is always at least one line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

struct MessageWindow {
    const Library& x;
    Display* display;
    Window window;
    GC gc;
    X11Text& font;
    std::vector<std::string> lines;
    int width, height;

    // Centres the button horizontally. Its bottom edge sits one margin above the window's bottom
    // edge.
    int buttonLeft() const { return (width - kButtonWidth) / 2; }
    int buttonTop() const { return height - kMargin - kButtonHeight; }

    void paint() {
        for (size_t i = 0; i < lines.size(); ++i)
            font.draw(window, gc, lines[i], kMargin, kMargin + static_cast<int>(i) * font.lineHeight(), kBlack);
        // Drawing text may leave another foreground colour on the GC, so black is set again before
        // the frame.
        x.XSetForeground(display, gc, BlackPixel(display, DefaultScreen(display)));
        x.XDrawRectangle(display, window, gc, buttonLeft(), buttonTop(), kButtonWidth, kButtonHeight);
        font.draw(window, gc, "OK", buttonLeft() + (kButtonWidth - font.width("OK")) / 2,
                  buttonTop() + (kButtonHeight - font.lineHeight()) / 2, kBlack);
    }

    // The test includes the edges, matching the rectangle XDrawRectangle outlines.
    bool onButton(int px, int py) const {
        return px >= buttonLeft() && px <= buttonLeft() + kButtonWidth && py >= buttonTop() &&
               py <= buttonTop() + kButtonHeight;
    }

    // Events until the user is done with the message.
    void run(Atom closeRequest) {
        for (;;) {
            XEvent event;
            x.XNextEvent(display, &event);
            // Repaints only on the last Expose of a series, because a count of 0 means no more
            // Expose events follow.
            if (event.type == Expose && event.xexpose.count == 0) paint();
            if (event.type == ButtonRelease && onButton(event.xbutton.x, event.xbutton.y)) return;
            // The window manager's close button arrives as a client message carrying
            // WM_DELETE_WINDOW, registered in showX11Message.
            if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == closeRequest) return;
            if (event.type == KeyPress) {
                // Index 0 takes the unshifted keysym of the key.
                KeySym key = x.XLookupKeysym(&event.xkey, 0);
                if (key == XK_Return || key == XK_KP_Enter || key == XK_Escape || key == XK_space) return;
            }
        }
    }
};

void setTitle(const Library& x, Display* display, Window window, const std::string& caption) {
    // XStoreName sets the older WM_NAME. _NET_WM_NAME carries the caption as UTF-8 for window
    // managers that read it.
    x.XStoreName(display, window, caption.c_str());
    x.XChangeProperty(display, window, x11::atom(x, display, "_NET_WM_NAME"), x11::atom(x, display, "UTF8_STRING"), 8,
                      PropModeReplace, reinterpret_cast<const unsigned char*>(caption.data()),
                      static_cast<int>(caption.size()));
    // Held in a long because Xlib expects 32-bit property items as longs.
    long type = static_cast<long>(x11::atom(x, display, "_NET_WM_WINDOW_TYPE_DIALOG"));
    x.XChangeProperty(display, window, x11::atom(x, display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&type), 1);
}

}  // namespace

bool showX11Message(const std::string& text, const std::string& caption) {
    Display* display = x11::openDisplay();
    if (!display) return false;
    const Library& x = *x11::library();
    SplashTextLook look;
    look.face = "Sans";
    look.points = 10;
    std::unique_ptr<X11Text> font = openX11Text(x, display, look);
    if (!font) {
        x11::closeDisplay(display);
        return false;
    }
    // The window, GC and size start empty and are filled in below, once the font can measure the
    // lines.
    MessageWindow message{x, display, 0, nullptr, *font, linesOf(text), 0, 0};
    // Starting from the button width means the window is never narrower than the button plus its
    // margins.
    int widest = kButtonWidth;
    for (const std::string& line : message.lines) widest = std::max(widest, font->width(line));
    message.width = std::min(widest + 2 * kMargin, DisplayWidth(display, DefaultScreen(display)));
    // The text lines, then three margins (top, between the text and the button, bottom) and the
    // button. For example, two lines of height 15 give 30 + 48 + 28 = 106 pixels.
    message.height = static_cast<int>(message.lines.size()) * font->lineHeight() + 3 * kMargin + kButtonHeight;
    int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = WhitePixel(display, screen);
    message.window =
        x.XCreateWindow(display, DefaultRootWindow(display), (DisplayWidth(display, screen) - message.width) / 2,
                        (DisplayHeight(display, screen) - message.height) / 2, message.width, message.height, 0,
                        CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &attributes);
    message.gc = x.XCreateGC(display, message.window, 0, nullptr);
    setTitle(x, display, message.window, caption);
    Atom closeRequest = x11::atom(x, display, "WM_DELETE_WINDOW");
    // Without this, the window manager's close button would end the connection instead of sending
    // the client message that run waits for.
    x.XSetWMProtocols(display, message.window, &closeRequest, 1);
    x.XSelectInput(display, message.window, ExposureMask | KeyPressMask | ButtonReleaseMask);
    x.XMapRaised(display, message.window);
    x.XFlush(display);
    message.run(closeRequest);
    // Must come before closeDisplay, because the font is freed through the display connection.
    font.reset();
    // Closing the connection also lets the server free the window and GC created on it.
    x11::closeDisplay(display);
    return true;
}

}  // namespace platform

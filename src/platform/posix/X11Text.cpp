/*
 * Opens a font for drawing text on X drawables and hides which of two back ends serves it.
 * openX11Text first tries Xft, loaded once with dlopen, asking for the face, a pixel size and a
 * fontconfig weight. When Xft or that font is missing, it falls back to core X fonts by XLFD name,
 * which render Latin-1 only. Both back ends take colours as 0x00BBGGRR and widen each byte to 16
 * bits. Both also add the font's ascent to the given y, so callers position text by its top edge.
 */
#include "platform/posix/X11Text.h"

#include <dlfcn.h>

#include <cctype>
#include <cstdlib>

namespace platform {
namespace {

// The few Xft and Xrender declarations used, as the libraries define them.
struct XftFontHead {
    // These fields match the start of the library's font record, so a font pointer is read through
    // this struct to get its metrics.
    int ascent, descent, height, max_advance_width;
};
struct RenderColour {
    unsigned short red, green, blue, alpha;
};
struct XftColour {
    unsigned long pixel;
    RenderColour color;
};
struct XftGlyphInfo {
    unsigned short width, height;
    short x, y, xOff, yOff;
};
// Type tags passed with each value in XftFontOpen's variadic argument list.
constexpr int kTypeInteger = 1, kTypeDouble = 2, kTypeString = 3;  // FcType

struct Xft {
    void* (*fontOpen)(Display*, int, ...) = nullptr;
    void (*fontClose)(Display*, void*) = nullptr;
    void* (*drawCreate)(Display*, Drawable, Visual*, Colormap) = nullptr;
    void (*drawDestroy)(void*) = nullptr;
    void (*drawStringUtf8)(void*, const XftColour*, void*, int, int, const unsigned char*, int) = nullptr;
    int (*colourAllocValue)(Display*, Visual*, Colormap, const RenderColour*, XftColour*) = nullptr;
    void (*colourFree)(Display*, Visual*, Colormap, XftColour*) = nullptr;
    void (*textExtentsUtf8)(Display*, void*, const unsigned char*, int, XftGlyphInfo*) = nullptr;
};

template <typename F>
bool resolve(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

const Xft* xft() {
    // The lambda runs once. The library handle is never closed, so the resolved pointers stay
    // valid.
    static const Xft* loaded = []() -> const Xft* {
        void* library = dlopen("libXft.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        static Xft functions;
        // The && chain stops at the first name that fails to resolve, and a partial table is never
        // returned.
        bool complete = resolve(library, "XftFontOpen", functions.fontOpen) &&
                        resolve(library, "XftFontClose", functions.fontClose) &&
                        resolve(library, "XftDrawCreate", functions.drawCreate) &&
                        resolve(library, "XftDrawDestroy", functions.drawDestroy) &&
                        resolve(library, "XftDrawStringUtf8", functions.drawStringUtf8) &&
                        resolve(library, "XftColorAllocValue", functions.colourAllocValue) &&
                        resolve(library, "XftColorFree", functions.colourFree) &&
                        resolve(library, "XftTextExtentsUtf8", functions.textExtentsUtf8);
        return complete ? &functions : nullptr;
    }();
    return loaded;
}

// Points as a character height in pixels at 96 pixels per inch, rounded as Windows does.
int pixelSize(int32_t points) {
    // A negative size counts by its absolute value. For example, 10 points gives (960 + 36) / 72 =
    // 13 pixels, since adding 36 rounds half up.
    int64_t size = std::llabs(static_cast<int64_t>(points));
    return size == 0 ? 12 : static_cast<int>((size * 96 + 36) / 72);
}

// A Windows font weight (100 thin to 900 black, 0 for the default) on fontconfig's scale.
int fontconfigWeight(int32_t weight) {
    // Zero or a negative weight selects 80, the same value that 400 maps to.
    if (weight <= 0) return 80;
    const int windows[] = {100, 200, 300, 350, 380, 400, 500, 600, 700, 800, 900};
    const int fontconfig[] = {0, 40, 50, 55, 75, 80, 100, 180, 200, 205, 210};
    int chosen = fontconfig[0];
    // The chosen value is the last Windows step at or below the weight. For example, 450 gives 80,
    // 700 gives 200, and 50 stays at the first entry, 0.
    for (int i = 0; i < 11; ++i)
        if (weight >= windows[i]) chosen = fontconfig[i];
    return chosen;
}

class XftText : public X11Text {
public:
    XftText(Display* display, void* font) : display_(display), font_(font) {}
    ~XftText() override { xft()->fontClose(display_, font_); }

    // The GC goes unused. Xft draws through a temporary draw object on the default visual and
    // colormap, created and destroyed on every call.
    void draw(Drawable target, GC, const std::string& text, int x, int y, uint32_t colour) override {
        int screen = DefaultScreen(display_);
        Visual* visual = DefaultVisual(display_, screen);
        Colormap colormap = DefaultColormap(display_, screen);
        void* draw = xft()->drawCreate(display_, target, visual, colormap);
        if (!draw) return;
        // Multiplying by 257 spreads 0–255 over 0–65535, so 0xFF becomes 0xFFFF. The alpha is
        // fully opaque.
        RenderColour wanted{static_cast<unsigned short>((colour & 0xFF) * 257),
                            static_cast<unsigned short>(((colour >> 8) & 0xFF) * 257),
                            static_cast<unsigned short>(((colour >> 16) & 0xFF) * 257), 0xFFFF};
        XftColour allocated{};
        if (xft()->colourAllocValue(display_, visual, colormap, &wanted, &allocated)) {
            // Xft places text by its baseline, while this interface takes the top edge.
            int baseline = y + static_cast<XftFontHead*>(font_)->ascent;
            xft()->drawStringUtf8(draw, &allocated, font_, x, baseline,
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
            xft()->colourFree(display_, visual, colormap, &allocated);
        }
        xft()->drawDestroy(draw);
    }

    int width(const std::string& text) override {
        XftGlyphInfo extents{};
        xft()->textExtentsUtf8(display_, font_, reinterpret_cast<const unsigned char*>(text.data()),
                               static_cast<int>(text.size()), &extents);
        // The horizontal advance, meaning where the next text would start.
        return extents.xOff;
    }

    int lineHeight() override { return static_cast<XftFontHead*>(font_)->height; }

private:
    Display* display_;
    void* font_;
};

// Core fonts know Latin-1 at best: other characters become '?'.
std::string latin1(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            out.push_back(static_cast<char>(((c & 0x03) << 6) | (utf8[++i] & 0x3F)));
        } else if (c >= 0xC0) {
            out.push_back('?');
            while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) ++i;
        }
    }
    return out;
}

class CoreText : public X11Text {
public:
    CoreText(const x11::Library& x, Display* display, XFontStruct* font) : x_(x), display_(display), font_(font) {}
    ~CoreText() override { x_.XFreeFont(display_, font_); }

    void draw(Drawable target, GC gc, const std::string& text, int x, int y, uint32_t colour) override {
        std::string shown = latin1(text);
        XColor wanted{};
        wanted.red = static_cast<unsigned short>((colour & 0xFF) * 257);
        wanted.green = static_cast<unsigned short>(((colour >> 8) & 0xFF) * 257);
        wanted.blue = static_cast<unsigned short>(((colour >> 16) & 0xFF) * 257);
        // The pixel of the nearest colour the colormap can give is written back into wanted.pixel.
        x_.XAllocColor(display_, DefaultColormap(display_, DefaultScreen(display_)), &wanted);
        x_.XSetForeground(display_, gc, wanted.pixel);
        x_.XSetFont(display_, gc, font_->fid);
        // Core fonts also draw at the baseline, hence the added ascent.
        x_.XDrawString(display_, target, gc, x, y + font_->ascent, shown.data(), static_cast<int>(shown.size()));
    }

    int width(const std::string& text) override {
        std::string shown = latin1(text);
        return x_.XTextWidth(font_, shown.data(), static_cast<int>(shown.size()));
    }

    // The font's overall ascent plus descent, rather than that of any single string.
    int lineHeight() override { return font_->ascent + font_->descent; }

private:
    const x11::Library& x_;
    Display* display_;
    XFontStruct* font_;
};

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

XFontStruct* coreFont(const x11::Library& x, Display* display, const SplashTextLook& look) {
    // Weights of 600 and above ask for bold, and everything else for medium.
    std::string weight = look.weight >= 600 ? "bold" : "medium", size = std::to_string(pixelSize(look.points));
    std::string face = lowerCase(look.face);
    // In an XLFD name '-' separates fields and '*' and '?' are wildcards, so these characters in
    // the face would shift or widen the pattern.
    for (char& c : face)
        if (c == '-' || c == '*' || c == '?') c = ' ';
    // Tried in order: the configured face, then helvetica, then any family at this size and
    // weight, and finally the server's "fixed" font.
    const std::string names[] = {
        "-*-" + face + "-" + weight + "-r-*-*-" + size + "-*-*-*-*-*-iso8859-1",
        "-*-helvetica-" + weight + "-r-*-*-" + size + "-*-*-*-*-*-iso8859-1",
        "-*-*-" + weight + "-r-*-*-" + size + "-*-*-*-*-*-iso8859-1",
        "fixed",
    };
    for (const std::string& name : names)
        if (XFontStruct* font = x.XLoadQueryFont(display, name.c_str())) return font;
    return nullptr;
}

}  // namespace

std::unique_ptr<X11Text> openX11Text(const x11::Library& x, Display* display, const SplashTextLook& look) {
    if (const Xft* functions = xft()) {
        // The variadic list ends with a null name, cast so that a pointer and not an integer is
        // passed.
        void* font =
            functions->fontOpen(display, DefaultScreen(display), "family", kTypeString, look.face.c_str(), "pixelsize",
                                kTypeDouble, static_cast<double>(pixelSize(look.points)), "weight", kTypeInteger,
                                fontconfigWeight(look.weight), static_cast<const char*>(nullptr));
        if (font) return std::make_unique<XftText>(display, font);
    }
    // Also reached when Xft is loaded but the requested font could not be opened.
    if (XFontStruct* font = coreFont(x, display, look)) return std::make_unique<CoreText>(x, display, font);
    return nullptr;
}

}  // namespace platform

// Text on an X drawable in a configured face, size and weight: anti-aliased through Xft when libXft.so.2 is
// installed, otherwise in the closest core X font.
#pragma once

#include <memory>
#include <string>

#include "platform/PlatformSplash.h"
#include "platform/posix/X11Library.h"

namespace platform {

class X11Text {
public:
    virtual ~X11Text() = default;
    // Draws `text` on one line with its top-left corner at x, y, in the colour 0x00BBGGRR.
    virtual void draw(Drawable target, GC gc, const std::string& text, int x, int y, uint32_t colour) = 0;
    // How far `text` reaches to the right, and the height of a line, in pixels.
    virtual int width(const std::string& text) = 0;
    virtual int lineHeight() = 0;
};

// The font of `look` on `display`; null when not even a core font could be opened.
std::unique_ptr<X11Text> openX11Text(const x11::Library& x, Display* display, const SplashTextLook& look);

}  // namespace platform

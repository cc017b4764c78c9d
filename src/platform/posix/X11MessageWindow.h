// A plain message window on X11, for desktops without a dialog program: the text, an OK button, and nothing else.
#pragma once

#include <string>

namespace platform {

// Shows the message and waits until the user closes it (OK, Return, Escape or the window's close button); false
// when there is no display or no X library, and nothing was shown.
bool showX11Message(const std::string& text, const std::string& caption);

}  // namespace platform

// The window this process shows itself (the splash): its visibility is what the process last asked for, as a window
// manager maps it only a moment after the request.
#pragma once

namespace platform {

void setOwnWindowShown(unsigned long window, bool shown);
// False when `window` is not the process's own; otherwise true, with its visibility in `shown`.
bool ownWindowShown(unsigned long window, bool& shown);

}  // namespace platform

#include "desktop/OwnConsoleWindow.h"

#include <cstdint>
#include <string>

#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "platform/Platform.h"
#include "platform/PlatformDesktop.h"
#include "state/RunState.h"

namespace {

// The tick count and process id, e.g. "123456/4321", give a title that another window is unlikely
// to share.
std::string uniqueTitle() {
    return std::to_string(static_cast<int32_t>(platform::tickCount())) + "/" +
           std::to_string(platform::currentProcessId());
}

}  // namespace

// Written only by the one lookup, on the thread that counts windows.
void findOwnConsoleWindow() {
    RunState& state = runState();
    if (state.ownConsoleLookedUp) return;
    // The flag is set before any early return, so a failed lookup is not tried again and the
    // window stays null.
    state.ownConsoleLookedUp = true;
    state.ownConsoleWindow = nullptr;
    // A windowed GUI launcher is not searched, which leaves the window null.
    if (getConfigInt(key::kAppType) == app_type::kWindowedGui) return;
    std::string saved;
    if (!platform::consoleTitle(saved)) return;
    std::string title = uniqueTitle();
    // If retitling fails, the saved title was never replaced, so nothing needs restoring.
    if (!platform::setConsoleTitle(title)) return;
    // The console host renames its window asynchronously.
    platform::sleepMilliseconds(40);
    state.ownConsoleWindow = platform::findWindowByTitle(title);
    // The saved title goes back whether or not the window was found.
    platform::setConsoleTitle(saved);
}

void* ownConsoleWindow() { return runState().ownConsoleWindow; }

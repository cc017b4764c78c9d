/*
 * Shows the splash through the Java runtime's splash library. It loads the first candidate library
 * under the runtime home that opens, resolves its close, init and load-from-memory functions, and
 * hands it the splash image embedded in the executable. The close function is kept in the run
 * state so closeLibrarySplash can call it.
 */
#include "splash/SplashLibrary.h"

#include "config/RunFacts.h"
#include "platform/PlatformLibrary.h"
#include "platform/PlatformResource.h"
#include "platform/PlatformSplash.h"
#include "report/Log.h"
#include "splash/SplashState.h"
#include "state/RunState.h"

namespace {

using SplashInitFunction = void (*)();
using SplashLoadMemoryFunction = int (*)(void*, int);
using SplashCloseFunction = void (*)();

void* loadSplashLibrary() {
    // Candidates are tried in the platform's order; the first that loads wins and later ones are
    // never opened.
    for (const std::string& path : platform::splashLibraryCandidates(getJvmHome())) {
        logDebug("loading splashscreen dll from %s", path.c_str());
        if (void* library = platform::loadLibrary(path)) return library;
    }
    return nullptr;
}

}  // namespace

void startLibrarySplash() {
    // A start that already happened and a hide that came before any start both leave splashStarted
    // set, so either one makes this return at once.
    if (splashStarted()) return;
    void* library = loadSplashLibrary();
    if (!library) {
        logError("Could not load splashscreen.dll");
        return;
    }
    auto close = reinterpret_cast<SplashCloseFunction>(platform::findSymbol(library, "SplashClose"));
    auto init = reinterpret_cast<SplashInitFunction>(platform::findSymbol(library, "SplashInit"));
    auto load = reinterpret_cast<SplashLoadMemoryFunction>(platform::findSymbol(library, "SplashLoadMemory"));
    // On this or any later failure the library stays loaded and nothing is marked started, so
    // later close calls do nothing.
    if (!close || !init || !load) {
        logError("Could not find functions in splashscreen.dll");
        return;
    }
    // Without an image the library would be handed nothing to show: no splash then.
    platform::ResourceBytes image = platform::splashImageResource();
    if (!image.data) {
        logError("No splash image in the executable");
        return;
    }
    init();
    // init runs before the image is handed over, and the size is narrowed to int. The load result
    // is only logged, so a failed load still marks the splash started.
    int result = load(const_cast<void*>(image.data), static_cast<int>(image.size));
    logDebug("splash load memory returned %d (%p, %p, %d)", result, image.handle, image.data,
             static_cast<int>(image.size));
    // Resolved once and kept: the library stays loaded for the life of the process.
    runState().splashLibraryClose = reinterpret_cast<void*>(close);
    markSplashStarted();
}

void closeLibrarySplash() {
    auto close = reinterpret_cast<SplashCloseFunction>(runState().splashLibraryClose);
    // Both the started flag and a stored close function are needed, because a hide before any
    // start sets the flag without storing close.
    if (!splashStarted() || !close) return;
    close();
}

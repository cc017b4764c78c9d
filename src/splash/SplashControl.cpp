/*
 * Sends splash start and hide commands either to the Java runtime's splash library or to the
 * native splash window, choosing by a configuration flag read on each call. It also registers a
 * hook so that every message hides the splash first.
 */
#include "splash/SplashControl.h"

#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "platform/PlatformSplash.h"
#include "report/Messages.h"
#include "splash/NativeSplash.h"
#include "splash/SplashLibrary.h"

SplashCommand splashCommandFor(int showWindow) {
    // Any value other than the hide value means a start.
    return showWindow == platform::kHideWindow ? SplashCommand::Hide : SplashCommand::Start;
}

void splashControl(SplashCommand command, int showWindow) {
    if (getConfigInt(key::kSplashLibrary) != 0) {
        if (command == SplashCommand::Start)
            startLibrarySplash();
        else
            closeLibrarySplash();
        return;
    }
    if (command == SplashCommand::Start)
        startNativeSplash(showWindow);
    else
        hideNativeSplash();
}

void hideSplashBeforeMessages() {
    addBeforeMessageHook([] { splashControl(SplashCommand::Hide); });
}

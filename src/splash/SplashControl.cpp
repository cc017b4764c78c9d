#include "splash/SplashControl.h"

#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "runtime/Messages.h"
#include "splash/NativeSplash.h"
#include "splash/SplashLibrary.h"

void splashControl(int showCommand) {
    if (getConfigInt(key::kSplashLibrary) != 0) {
        if (showCommand != 0)
            startLibrarySplash();
        else
            closeLibrarySplash();
        return;
    }
    if (showCommand != 0)
        startNativeSplash(showCommand);
    else
        hideNativeSplash();
}

void hideSplashBeforeMessages() {
    addBeforeMessageHook([] { splashControl(0); });
}

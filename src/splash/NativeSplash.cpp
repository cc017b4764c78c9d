#include "splash/NativeSplash.h"

#include <cstdint>

#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "config/StartupState.h"
#include "desktop/TopWindows.h"
#include "jvm/JavaRuntime.h"
#include "platform/Platform.h"
#include "platform/PlatformDesktop.h"
#include "platform/PlatformSplash.h"
#include "platform/PlatformThread.h"
#include "report/Log.h"
#include "report/Messages.h"
#include "splash/SplashControl.h"
#include "splash/SplashController.h"
#include "splash/SplashState.h"

namespace {

constexpr unsigned kTimerPeriodMs = 100;

platform::SplashTextLook textLook(int32_t text, int32_t x, int32_t y, int32_t colour, int32_t face, int32_t size,
                                  int32_t weight) {
    platform::SplashTextLook look;
    look.text = getConfigString(text);
    look.x = getConfigInt(x);
    look.y = getConfigInt(y);
    look.colour = getConfigColor(colour);
    look.face = getConfigString(face);
    look.points = getConfigInt(size);
    look.weight = getConfigInt(weight);
    return look;
}

platform::SplashLook configuredLook() {
    platform::SplashLook look;
    look.title = getConfigString(key::kSplashTitle);
    look.width = getConfigInt(key::kSplashWidth);
    look.height = getConfigInt(key::kSplashHeight);
    look.status = textLook(key::kSplashStatusText, key::kSplashStatusX, key::kSplashStatusY, key::kSplashStatusColor,
                           key::kSplashStatusFont, key::kSplashStatusSize, key::kSplashStatusWeight);
    look.version =
        textLook(key::kSplashVersionText, key::kSplashVersionX, key::kSplashVersionY, key::kSplashVersionColor,
                 key::kSplashVersionFont, key::kSplashVersionSize, key::kSplashVersionWeight);
    return look;
}

// The splash thread's own state; nothing here is shared with the main thread.
class SplashThread {
public:
    explicit SplashThread(void* window) : window_(window), autoOff_(getConfigInt(key::kSplashAutoOff) != 0) {}

    // One timer tick; false ends the thread.
    bool tick() {
        if (!platform::isWindowVisible(window_)) return end();
        if ((autoOff_ || mainOver_) && countVisibleWindows(platform::currentProcessId()) > 1) {
            logDebug("Splash screen auto off");
            splashControl(SplashCommand::Hide);
            return end();
        }
        std::string text;
        switch (controller_.poll(text)) {
            case ControllerAction::Close:
                splashControl(SplashCommand::Hide);
                return end();
            case ControllerAction::NewText:
                if (splashStarted()) platform::setSplashStatusText(window_, text);
                return true;
            // With automatic closing the splash goes with main; without it the application keeps it up from
            // the event thread after main has returned, until it hides it, shows its first window, or the VM ends.
            case ControllerAction::MainOver:
                if (!autoOff_) {
                    mainOver_ = true;
                    return true;
                }
                splashControl(SplashCommand::Hide);
                return end();
            case ControllerAction::Nothing:
                return true;
        }
        return true;
    }

private:
    bool end() {
        controller_.finish();
        return false;
    }

    void* window_;
    bool autoOff_;
    bool mainOver_ = false;
    SplashController controller_;
};

// Shows the window unless a hide came first; a hide that came while it was being shown is applied after.
void showUnlessHidden(void* window, int showCommand) {
    if (!publishSplashWindow(window)) return;
    platform::showWindow(window, showCommand);
    if (splashHideRequested()) platform::showWindow(window, platform::kHideWindow);
}

void runSplashThread(void* showCommandValue) {
    int showCommand = static_cast<int>(reinterpret_cast<intptr_t>(showCommandValue));
    logDebug("Showing splash screen");
    if (!claimSplashWindow()) return;
    logDebug("Initializing splash screen");
    void* window = platform::createSplashWindow(moduleInstance(), configuredLook());
    if (!window) logDebug("No splash screen window: %s", platform::splashWindowFailure().c_str());
    setMessageOwner(window);
    showUnlessHidden(window, showCommand);
    if (getConfigInt(key::kSplashTopmost) != 0) platform::makeWindowTopmost(window);
    SplashThread thread(window);
    platform::runMessageLoopWithTimer(kTimerPeriodMs, [&thread] { return thread.tick(); });
}

}  // namespace

void startNativeSplash(int showCommand) {
    logDebug("Starting splash screen thread");
    if (!platform::startDetachedThread(runSplashThread, reinterpret_cast<void*>(static_cast<intptr_t>(showCommand))))
        logError("Could not start the splash screen thread");
}

void hideNativeSplash() {
    logDebug("Hiding splash screen");
    void* window = nullptr;
    if (!requestSplashHide(window)) return;
    // Once the VM is over the splash thread may be held inside it for good: nothing here may wait for it, and the
    // process ends next, so no window is raised either.
    if (isVmEnded()) {
        if (window) platform::hideWindowWithoutWaiting(window);
        return;
    }
    if (window) platform::showWindow(window, platform::kHideWindow);
    if (platform::windowProcessId(platform::foregroundWindow()) == platform::currentProcessId()) return;
    bringWindowsToFront(platform::currentProcessId(), false);
}

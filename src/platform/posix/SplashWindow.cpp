// The splash on POSIX systems: there is no native splash window (the Java runtime's splash library stands in), so
// creation reports none and the splash thread ends at its first tick.
#include <time.h>

#include "platform/PlatformSplash.h"

namespace platform {

void* createSplashWindow(void*, const SplashLook&) { return nullptr; }

void showWindow(void*, int) {}

void makeWindowTopmost(void*) {}

void setSplashStatusText(void*, const std::string&) {}

void runMessageLoopWithTimer(unsigned periodMs, const std::function<bool()>& tick) {
    timespec period{static_cast<time_t>(periodMs / 1000), static_cast<long>(periodMs % 1000) * 1000000L};
    do nanosleep(&period, nullptr);
    while (tick());
}

void* foregroundWindow() { return nullptr; }

// Java 9 and later keep the library in lib/, Java 8 in lib/amd64/.
std::vector<std::string> splashLibraryCandidates(const std::string& jvmHome) {
    return {jvmHome + "/lib/libsplashscreen.so", jvmHome + "/lib/amd64/libsplashscreen.so"};
}

}  // namespace platform

// The operating-system seam: the native splash window, its thread's message loop and the Java runtime's splash
// library file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct SplashTextLook {
    std::string text;
    int32_t x = 0, y = 0;
    uint32_t colour = 0;  // 0x00BBGGRR
    std::string face;     // font face name
    int32_t points = 0;   // font size
    int32_t weight = 0;   // font weight
};

struct SplashLook {
    std::string title;
    int32_t width = 0, height = 0;
    SplashTextLook status, version;
};

// Registers the splash window class and creates the window, hidden and centred on the desktop; null when either
// fails or the platform has no such window. The window paints `look` with bitmap 10000 of `module`.
void* createSplashWindow(void* module, const SplashLook& look);
// Why the last createSplashWindow gave no window, for the log.
std::string splashWindowFailure();
// The show value that hides a window; every other value shows it.
constexpr int kHideWindow = 0;
// Shows or hides the window as the entry point's show value says.
void showWindow(void* window, int command);
// Hides the window without waiting for the thread that owns it (which may never run again).
void hideWindowWithoutWaiting(void* window);
// Keeps the window above normal windows, without moving or sizing it.
void makeWindowTopmost(void* window);
// Replaces the status text and repaints at once; only on the window's own thread.
void setSplashStatusText(void* window, const std::string& text);
// The calling thread's message loop with a thread timer every `periodMs` until `tick` returns false. Where windows
// end with their thread, the loop then goes on serving the thread's hidden window until its quit message, so that a
// message box it owns stays up; elsewhere it returns.
void runMessageLoopWithTimer(unsigned periodMs, const std::function<bool()>& tick);
void* foregroundWindow();

// The Java runtime's splash library files to try below its home, in order.
std::vector<std::string> splashLibraryCandidates(const std::string& jvmHome);

}  // namespace platform
